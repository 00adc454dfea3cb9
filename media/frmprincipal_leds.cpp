// The LED columns at the edges of the board.
#include "app/frmprincipal.h"

void TfrmPrincipal::tmAnimaTimer()
{
}

void TfrmPrincipal::tmAnima2Timer()
{
}
