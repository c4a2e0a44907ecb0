#pragma once
// One running program per user and configuration folder: a lock file tells whether another
// instance runs, and a local socket asks that one to come to the front.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class TInstanciaUnica : public QObject
{
    Q_OBJECT
public:
    // clave: names the lock and the socket; by default the user and the current folder.
    explicit TInstanciaUnica(QString clave = QString(), QObject *padre = nullptr);
    ~TInstanciaUnica() override;

    // True when this is the only instance; otherwise the running one is asked to show itself.
    bool Adquirir();
    // The window brought to the front when another start asks for it.
    void AsignarVentana(QWidget *ventana) { m_ventana = ventana; }
    const QString &Clave() const { return m_clave; }
    static QString ClavePorDefecto();

signals:
    void Activada();

private:
    void AlConectar();
    QString m_clave;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_servidor;
    QPointer<QWidget> m_ventana;
};
