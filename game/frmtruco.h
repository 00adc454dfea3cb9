#pragma once

#include "app/dialogo.h"

class TfrmTruco : public TDialogo
{
    Q_OBJECT
public:
    explicit TfrmTruco(QWidget *pai);
};
