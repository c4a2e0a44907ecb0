/*
 * Implements the processor for hand-typed amounts. Every send operation raises one error through a
 * shared helper. Reading pulls rows from the OnLeerRegistro callback and numbers them. The channel
 * type comes from OnObtenerAnalitica, which is asked when reception opens, or by
 * ObtenerTipoAnalitica while the type is still empty.
 */
#include "collections/UProcesadorCobranzaManual.h"

namespace {

[[noreturn]] void SinEnvio()
{
    throw EProcesadorCobranzaManual(QStringLiteral("Este procesador no soporta envio"));
}

} // namespace

void TProcesadorCobranzaManual::AbrirArchivoEnvio()
{
    SinEnvio();
}

void TProcesadorCobranzaManual::CerrarArchivoEnvio()
{
    SinEnvio();
}

void TProcesadorCobranzaManual::ReiniciarArchivoEnvio()
{
    SinEnvio();
}

void TProcesadorCobranzaManual::EscribirRegistro(const QString &, const QDate &, Currency)
{
    SinEnvio();
}

void TProcesadorCobranzaManual::AbrirArchivoRecepcion()
{
    // The text is set again at each opening, so earlier observations are replaced.
    Observaciones = QStringLiteral("%1 Manual").arg(QStringLiteral("Cobranza"));
    if (OnObtenerAnalitica)
        OnObtenerAnalitica(TipoAnalitica, IdAnalitica);
    m_linea = 0;
}

bool TProcesadorCobranzaManual::LeerRegistro(TRegistroCobranza &registro)
{
    // Typed amounts have no debit date.
    registro.fecha = QDate();
    if (!OnLeerRegistro)
        return false;
    if (!OnLeerRegistro(registro.idSocio, registro.tipo, registro.codigo, registro.importeCobrado,
                        registro.importeOriginal))
        return false;
    // A number is taken only after the callback returned a row. A missing callback or a false
    // answer ends reading without using one.
    registro.linea = ++m_linea;
    return true;
}

QString TProcesadorCobranzaManual::ObtenerTipoAnalitica()
{
    // The posting takes the channel's type before it opens the "file".
    if (TipoAnalitica.isEmpty() && OnObtenerAnalitica)
        OnObtenerAnalitica(TipoAnalitica, IdAnalitica);
    return TipoAnalitica;
}
