#pragma once
// Hidden file list: the bare names of a folder's files matching a mask,
// letter case ignored, sorted by name.

#include <QObject>
#include <QStringList>

class TFileListBox : public QObject
{
    Q_OBJECT
public:
    explicit TFileListBox(QObject *pai = nullptr) : QObject(pai) {}
    void setMask(const QString &mascara) { FMascara = mascara; }
    QString mask() const { return FMascara; }
    void setDirectory(const QString &pasta);
    QString directory() const { return FPasta; }
    const QStringList &Items() const { return FItens; }

private:
    QString FMascara = QStringLiteral("*.*");
    QString FPasta;
    QStringList FItens;
};
