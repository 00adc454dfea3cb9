#pragma once
// The contact e-mail label shared by the how-to-play window and the about box.

#include <QString>

inline const QString EmailContato = QStringLiteral("korvax@truco.example");

namespace contato {

// The caption lights up only inside the label's outermost pixel ring, so the
// last move event of a pointer leaving the label turns it back.
bool realcado(int x, int y, int largura, int altura);

// The link handed to the desktop for a click on the label.
QString link(const QString &endereco);

} // namespace contato
