#pragma once

#include "app/dialogo.h"

class TfrmSobre : public TDialogo
{
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget *pai);
};
