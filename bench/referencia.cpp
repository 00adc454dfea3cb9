// The yardstick of start-up: a bare main window with a menu bar and 100 plain
// widgets, shown the way the game shows its board. Prints the "pronto" line
// and keeps running until killed.
#include "pronto.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Referência"));
    QMenu *jogo = janela.menuBar()->addMenu(QStringLiteral("&Jogo"));
    jogo->addAction(QStringLiteral("&Conectar"));
    jogo->addAction(QStringLiteral("&Desconectar"));
    jogo->addSeparator();
    jogo->addAction(QStringLiteral("&Fechar"));
    QMenu *ajuda = janela.menuBar()->addMenu(QStringLiteral("&Ajuda"));
    ajuda->addAction(QStringLiteral("Como &Jogar"));
    ajuda->addAction(QStringLiteral("&Sobre"));

    auto *area = new QWidget;
    auto *grade = new QGridLayout(area);
    for (int i = 0; i < 100; ++i) {
        QWidget *w = i % 2 ? static_cast<QWidget *>(new QPushButton(QStringLiteral("Botão %1").arg(i)))
                           : new QLabel(QStringLiteral("Rótulo %1").arg(i));
        grade->addWidget(w, i / 10, i % 10);
    }
    janela.setCentralWidget(area);
    new AvisoPronto(&janela);

    janela.resize(800, 600);
    if (const QScreen *tela = janela.screen())
        janela.move(tela->availableGeometry().center() - janela.rect().center());
    janela.setWindowState(Qt::WindowMaximized);
    janela.show();
    janela.activateWindow();
    return app.exec();
}
