/*
 * Cargar resets all state and reads the member's last closing and its computed interest;
 * FijarNuevoInteres validates the amount the user types; PuedeGrabar gates saving; Grabar writes a
 * voucher and two entries in one transaction. The saved voucher id blocks a second save until
 * Cargar runs again.
 */
#include "loans/UModificacionIntereses.h"

#include "core/uFunciones.h"

#include <QRegularExpression>

TModificacionIntereses::TModificacionIntereses(CMutual &mutual) : m(mutual) {}

bool TModificacionIntereses::Cargar(const QString &idSocio, bool mostrar)
{
    m_fallo.clear();
    // Records the message, shows it only when mostrar is set, and returns false so callers can
    // return its result directly.
    auto fallar = [&](const QString &texto) {
        m_fallo = texto;
        if (mostrar)
            MensajeError(texto, Titulo);
        return false;
    };
    // State is reset before reading, so a failed load keeps nothing from an earlier member, and
    // clearing m_ultimo allows a new save.
    m_socio = idSocio;
    m_cierre = {};
    m_interes = m_nuevo = Currency();
    m_nuevoAceptado = false;
    m_ultimo.clear();
    try {
        TServicioPrestamos servicio(m);
        const QString dependencia = m.ConsultarValor(
            QStringLiteral("select iddependencia from socios where id_analitica=") +
            CMutual::Q(idSocio));
        m_cierre = servicio.UltimoCierreCobranza(dependencia);
        if (!m_cierre.existe)
            return fallar(QStringLiteral("No se ha realizado ningún Cierre de Cobranza para la "
                                         "dependencia del socio"));
        m_interes = servicio.InteresComputado(idSocio, m_cierre.comprobCierre);
    } catch (const ENucleoError &e) {
        // Clearing the closing makes existe false, so PuedeGrabar refuses. Only ENucleoError is
        // caught here; other exceptions propagate.
        m_cierre = {};
        return fallar(ConContexto(QStringLiteral("No se pudieron obtener los intereses computados"),
                                  e.Mensaje()));
    }
    return true;
}

bool TModificacionIntereses::FijarNuevoInteres(const QString &texto)
{
    // Any call, even a refused one, withdraws the previously accepted amount.
    m_nuevoAceptado = false;
    // Accepts an optional sign and digits with up to two decimals after '.' or ',', or the decimal
    // part alone: "12,5", "-3", ".75" match; "1.234" does not. DesdeTexto may still reject a
    // match.
    static const QRegularExpression importe(
        QStringLiteral("^[+-]?(\\d+([.,]\\d{0,2})?|[.,]\\d{1,2})$"));
    const QString t = texto.trimmed();
    const auto v = importe.match(t).hasMatch() ? Currency::DesdeTexto(t) : std::nullopt;
    if (!v) {
        MensajeError(QStringLiteral("El importe ingresado es inválido"), Titulo);
        return false;
    }
    // The upper bound is checked before the sign: with 100 computed, "-5" passes this check and is
    // refused by the next one.
    if (*v > m_interes) {
        MensajeError(QStringLiteral("El nuevo interés no puede ser mayor al computado"), Titulo);
        return false;
    }
    if (v->Signo() < 0) {
        MensajeError(QStringLiteral("El nuevo interés no puede ser menor a 0"), Titulo);
        return false;
    }
    m_nuevo = *v;
    m_nuevoAceptado = true;
    return true;
}

bool TModificacionIntereses::PuedeGrabar() const
{
    // Nothing to give back when the interest stays as computed.
    return m_cierre.existe && m_nuevoAceptado && m_ultimo.isEmpty() &&
           (m_interes - m_nuevo).Signo() > 0;
}

QString TModificacionIntereses::Grabacion()
{
    // The difference is what is given back: computed 150.00, new 100.00 gives 50.00 on the voucher
    // and on both entries.
    const Currency diferencia = m_interes - m_nuevo;
    TDatosComprobante c;
    c.tipo = m.Definicion(QStringLiteral("TCOM_MODIFINT"));
    c.letra = m.Definicion(QStringLiteral("LCOM_SINLETRA"));
    c.sucursal = m.Definicion(QStringLiteral("SIN_SUCURSAL"));
    c.tipoAnalitica = m.Definicion(QStringLiteral("TANA_SOCIO"));
    c.idAnalitica = m_socio;
    c.importe = diferencia;
    c.observaciones = QStringLiteral("Modificación de Intereses período %1")
                          .arg(PeriodoAMesAnio(m_cierre.periodo));
    c.tipoAlta = m.Definicion(QStringLiteral("TALTA_ORIGEN"));
    c.fechaEmision = c.fechaContable = m.FechaServidor();
    const QString id = m.AltaComprobante(c);
    TDatosAsiento interes;
    interes.comprobOrigen = interes.comprobDerivado = id;
    interes.nroPase = 1;
    interes.cuota = 1;
    interes.fAplicacion = c.fechaEmision;
    // Pass 1 debits the interest account and applies to instalment 1 of the closing voucher.
    interes.cuenta = m.Definicion(QStringLiteral("CC_INTCOB"));
    interes.debeHaber = QLatin1Char('D');
    interes.importe = diferencia;
    interes.aplComprob = m_cierre.comprobCierre;
    interes.aplCuota = 1;
    interes.observaciones = c.observaciones;
    m.AltaAsiento(interes);
    // The member's debt carried by the closing is its instalment 2.
    TDatosAsiento deuda = interes;
    // Starts as a copy of the interest entry, so voucher, date, amount and observation match; the
    // credit of equal amount balances the debit.
    deuda.nroPase = 2;
    deuda.cuenta = m.Definicion(QStringLiteral("CC_DPRESTAMO"));
    deuda.tipoAnalitica = c.tipoAnalitica;
    deuda.idAnalitica = m_socio;
    deuda.debeHaber = QLatin1Char('H');
    deuda.aplCuota = 2;
    m.AltaAsiento(deuda);
    return id;
}

bool TModificacionIntereses::Grabar()
{
    if (!PuedeGrabar())
        return false;
    QString id;
    try {
        // The voucher and both entries are written as one unit; any std::exception is shown and
        // nothing is recorded.
        m.EjecutarEnTransaccion([&] { id = Grabacion(); });
    } catch (const std::exception &e) {
        MensajeError(
            ConContexto(QStringLiteral("No se pudieron modificar los intereses"), MensajeDe(e)),
            Titulo);
        return false;
    }
    // The stored id makes PuedeGrabar false from now on.
    m_ultimo = id;
    Dialogos::Mensaje(QStringLiteral("Modificación grabada"), Titulo, Dialogos::Icono::Informacion,
                      Dialogos::Botones::Ok);
    return true;
}
