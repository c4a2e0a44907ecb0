#pragma once
// The application object with the program-wide handler of errors no screen caught: only the
// invalid value typed in a masked field is shown; anything else is discarded, since every
// screen shows its own errors.

#include "platform/Exception.h"

#include <QApplication>

// A value typed in a masked field that does not fit its mask.
ORBELIA_EXCEPCION(EValorInvalido, Exception);

class TAplicacion : public QApplication
{
public:
    TAplicacion(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *e) override;

    void AsignarTitulo(const QString &titulo) { m_titulo = titulo; }
    const QString &Titulo() const { return m_titulo; }

    // The handler itself, for any caller that catches on the application's behalf.
    static void ManejarExcepcion(std::exception_ptr ex);

private:
    QString m_titulo;
};
