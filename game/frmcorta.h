#pragma once

#include "app/dialogo.h"

class TfrmCorta : public TDialogo
{
    Q_OBJECT
public:
    explicit TfrmCorta(QWidget *pai);
};
