#pragma once
// The application's style: the one Qt chose, with the menu bar's extension
// arrows read as PNG on purpose, and only once they are drawn. Qt reads a
// standard icon's file by asking every image plugin whether it knows it,
// which loads them all (the SVG one with Qt Svg), and even a PNG read lists
// them: at start-up, for a button the board never shows.

#include <QProxyStyle>

class EstiloTruco : public QProxyStyle
{
    Q_OBJECT
public:
    // Takes `base` (Qt's choice: QApplication::style()'s name).
    explicit EstiloTruco(QStyle *base);

    QIcon standardIcon(StandardPixmap qual, const QStyleOption *opcao = nullptr,
                       const QWidget *widget = nullptr) const override;
};
