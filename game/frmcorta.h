#pragma once

#include "app/dialogo.h"

#include <array>

class TImage;

// The cut: a fanned deck of twenty card backs; a click on any of them cuts.
class TfrmCorta : public TDialogo
{
    Q_OBJECT
public:
    explicit TfrmCorta(QWidget *pai);

    void FormCreate();
    void Image1Click();

    std::array<TImage *, 20> Image{};

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
