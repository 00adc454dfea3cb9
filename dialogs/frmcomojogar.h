#pragma once

#include "app/dialogo.h"

class TImage;

class TfrmComoJogar : public TDialogo
{
    Q_OBJECT
public:
    explicit TfrmComoJogar(QWidget *pai);

    TImage *Image3;   // receives the splash picture at start-up
};
