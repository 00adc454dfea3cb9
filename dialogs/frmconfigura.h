#pragma once

#include "app/dialogo.h"

class TfrmConfigura : public TDialogo
{
    Q_OBJECT
public:
    explicit TfrmConfigura(QWidget *pai);
};
