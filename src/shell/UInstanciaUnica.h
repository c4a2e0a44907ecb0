#pragma once
// One running program per user and configuration folder: a lock file tells whether another
// instance runs, and a local socket asks that one to come to the front.
//
// Both live in the workstation's folder, which only its users write (or, when the folder cannot
// be written, in the user's private $XDG_RUNTIME_DIR); never at a name another user of the
// machine could take first in a shared folder such as /tmp.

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
    enum Resultado {
        Adquirida,        // this is the only instance
        OtraActivada,     // another one runs and was asked to show itself
        OtraSinRespuesta, // another one holds the lock but does not answer
        SinCandado        // the lock file cannot be made
    };

    // clave: names the lock and the socket; by default the user and the folder. carpeta: the
    // workstation's folder; by default the current one.
    explicit TInstanciaUnica(QString clave = QString(), QString carpeta = QString(),
                             QObject *padre = nullptr);
    ~TInstanciaUnica() override;

    // True when this is the only instance; otherwise the running one is asked to show itself
    // and Motivo() says why this start goes no further. A lock left empty or unreadable (a
    // crash while it was written) counts as stale and is taken.
    bool Adquirir();
    Resultado UltimoResultado() const { return m_resultado; }
    // The message for the user of a start that goes no further; empty when it was acquired.
    QString Motivo() const;
    // The window brought to the front when another start asks for it; a maximized window stays
    // maximized.
    void AsignarVentana(QWidget *ventana) { m_ventana = ventana; }
    const QString &Clave() const { return m_clave; }
    QString RutaCandado() const;
    QString RutaSocket() const;
    static QString ClavePorDefecto(const QString &carpeta = QString());

signals:
    // Another start asked this instance to show itself.
    void Activada();

private:
    // The folder of the lock: the workstation's when it can be written, else $XDG_RUNTIME_DIR.
    QString CarpetaCandado() const;
    bool Tomar();
    void AlConectar();
    QString m_clave;
    QString m_carpeta;
    Resultado m_resultado = SinCandado;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_servidor;
    QPointer<QWidget> m_ventana;
};
