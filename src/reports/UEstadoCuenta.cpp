/*
 * Turns statement lines into display rows. ArmarEstadoCuenta sums the lines before the first month
 * into "Resumen Pasado". A TRecorrido then walks the lines in their given order, opening a month
 * group whenever the month changes and carrying the month and accumulated balances. In the old
 * presentation it condenses advance-load and collection lines per voucher and hides closing lines
 * applied to another voucher. The summary presentation shows a four-month window and sums the rest
 * into "Resumen Futuro". OcultarCancelados then works on these rows, netting consecutive movements
 * and dropping separators left alone.
 */
#include "reports/UEstadoCuenta.h"

#include "core/uFunciones.h"
#include "core/uPeriodo.h"

#include <climits>

QChar LetraPresentacion(TPresentacion p)
{
    switch (p) {
    case TPresentacion::Resumen:
        return QLatin1Char('R');
    case TPresentacion::Viejo:
        return QLatin1Char('V');
    case TPresentacion::Completo:
        break;
    }
    // Completo, and any value outside the three cases, gives 'P'.
    return QLatin1Char('P');
}

std::optional<TPresentacion> PresentacionDeLetra(const QString &letra)
{
    // The match is exact and case-sensitive, so "p" gives nullopt.
    if (letra == QLatin1String("P"))
        return TPresentacion::Completo;
    if (letra == QLatin1String("R"))
        return TPresentacion::Resumen;
    if (letra == QLatin1String("V"))
        return TPresentacion::Viejo;
    return std::nullopt;
}

QString SumarMeses(const QString &periodo, int meses)
{
    TPeriodo p;
    p.AsignarTexto(periodo);
    // The sign chooses Sumar or Restar; zero months returns the period as TPeriodo writes it back.
    if (meses >= 0)
        p.Sumar(meses);
    else
        p.Restar(-meses);
    return p.Texto();
}

Currency TFilaEstado::Neto() const
{
    // A missing side counts as zero; for example debe 100 with no haber gives 100.
    return debe.value_or(Currency()) - haber.value_or(Currency());
}

QStringList TFilaEstado::Columnas() const
{
    // Absent amounts give empty cells rather than a zero.
    auto importe = [](const std::optional<Currency> &c) { return c ? c->Texto(2) : QString(); };
    return {fecha,
            comprobante,
            concepto,
            cuota,
            importe(debe),
            importe(haber),
            importe(saldoMes),
            muestraAcumulado ? acumulado.Texto(2) : QString(),
            aplicaA};
}

QString TextoDetalle(const TFilaEstado &fila)
{
    QString t = QStringLiteral("Fecha de Emisión: %1\nImporte: %2")
                    .arg(fila.fechaContable, fila.importeComprob);
    if (!fila.idDepuracion.isEmpty())
        t += QStringLiteral("\n\nDepuración: %1").arg(fila.idDepuracion);
    return t;
}

namespace {

QString Fecha(const QDate &d)
{
    return d.isValid() ? FechaATexto(d) : QString();
}

int Mes(const QDate &d)
{
    // For example 15/03/2024 gives 202403; an invalid date gives 0, which falls below any real
    // "yyyymm" first month.
    return d.isValid() ? d.year() * 100 + d.month() : 0;
}

// The amount in "Debe" when positive, otherwise in "Haber" (zero in either, as asked).
void Imputar(TFilaEstado &f, Currency importe, bool ceroAlDebe)
{
    if (importe.Signo() > 0 || (importe.EsCero() && ceroAlDebe))
        f.debe = importe;
    else
        f.haber = -importe;
}

// One walk over the lines, from a first month to a last one.
class TRecorrido
{
public:
    TRecorrido(const TOpcionesEstado &o, QList<TFilaEstado> &filas, Currency inicial)
        : acumulado(inicial), m_o(o), m_filas(filas),
          m_viejo(o.presentacion == TPresentacion::Viejo)
    {
    }

    // The month a line belongs to: with the application shown, its debt's.
    int MesDe(const TLineaEstado &l) const
    {
        // Without the application the month comes from fAplicacion.
        return Mes(m_o.mostrarAplicacion ? l.fDeuda : l.fAplicacion);
    }

    // The index of the first line after the last month (the rest is the caller's).
    int Recorrer(const QList<TLineaEstado> &lineas, int primerMes, int ultimoMes)
    {
        // i lives outside the loop so the stopping index can be returned. The break assumes month
        // order: everything from the first line past ultimoMes onward is left to the caller.
        int i = 0;
        for (; i < lineas.size(); ++i) {
            const TLineaEstado &l = lineas[i];
            const int mes = MesDe(l);
            if (mes < primerMes)
                continue;
            if (mes > ultimoMes)
                break;
            // m_mes starts at -1, so the first line always opens a group; the previous month's
            // condensed rows are emitted before the month balance resets, so they count in that
            // month.
            if (mes != m_mes) {
                EmitirCondensadas();
                m_mes = mes;
                m_saldoMes = Currency();
                // The separator is deferred to Agregar, so a month whose lines are all hidden gets
                // none.
                m_separadorPendiente = true;
            }
            const Currency importe = l.ImporteConSigno();
            if (m_viejo) {
                // Condensed sums reach the balances only in EmitirCondensadas, so these rows
                // appear at the end of their month, after its other rows.
                if (l.tipoComprob == m_o.tipoCargaAnticipada || l.tipoComprob == m_o.tipoCobranza) {
                    Condensar(l);
                    continue;
                }
                // A closing line whose aplComprob equals its own idComprob is still shown as a
                // movement.
                if ((l.tipoComprob == m_o.tipoCierreEnvio ||
                     l.tipoComprob == m_o.tipoCierreCobranza) &&
                    l.aplComprob != l.idComprob) {
                    // Not shown, but part of the balances.
                    m_saldoMes += importe;
                    acumulado += importe;
                    continue;
                }
            }
            m_saldoMes += importe;
            acumulado += importe;
            Agregar(Movimiento(l));
        }
        // Flushes the last month walked, which no month change will close.
        EmitirCondensadas();
        return i;
    }

    Currency acumulado;

private:
    struct TCondensada
    {
        TLineaEstado linea; // the first of the voucher
        Currency suma;
    };

    TFilaEstado Movimiento(const TLineaEstado &l) const
    {
        TFilaEstado f;
        f.tipo = TTipoFilaEstado::Movimiento;
        // With the application shown, payment lines get no date, so they read as sitting under
        // their debt.
        f.fecha = m_o.mostrarAplicacion && !l.esDeuda ? QString() : Fecha(l.fAplicacion);
        f.comprobante = l.comprobante;
        f.concepto = l.observaciones;
        // In Viejo only the types in tiposConCuota show the instalment; the other presentations
        // always show it.
        f.cuota = m_viejo && !m_o.tiposConCuota.contains(l.tipoComprob) ? QString() : l.cuota;
        (l.debeHaber == QLatin1Char('D') ? f.debe : f.haber) = l.importe;
        f.saldoMes = m_saldoMes;
        f.acumulado = acumulado;
        f.muestraAcumulado = !m_viejo;
        f.aplicaA = l.aplicaA;
        f.idDepuracion = l.idDepuracion;
        f.fechaContable = Fecha(l.fechaContable);
        f.importeComprob = l.importeComprob.Texto(2);
        f.idComprob = l.idComprob;
        f.periodo = m_mes;
        f.aplComprob = l.aplComprob;
        f.aplCuota = l.aplCuota;
        f.esDeuda = l.esDeuda;
        return f;
    }

    void Condensar(const TLineaEstado &l)
    {
        // Lines are matched by idComprob within the month; the first line of a voucher supplies
        // the date and text.
        for (TCondensada &c : m_condensadas)
            if (c.linea.idComprob == l.idComprob) {
                c.suma += l.ImporteConSigno();
                return;
            }
        m_condensadas.append({l, l.ImporteConSigno()});
    }

    void EmitirCondensadas()
    {
        for (const TCondensada &c : std::as_const(m_condensadas)) {
            m_saldoMes += c.suma;
            acumulado += c.suma;
            TFilaEstado f;
            f.tipo = TTipoFilaEstado::Condensada;
            f.fecha = Fecha(c.linea.fechaEmision);
            f.comprobante = c.linea.comprobante;
            f.concepto = c.linea.obsComprob;
            // With ceroAlDebe false, a voucher summing to zero shows 0 under Haber.
            Imputar(f, c.suma, false);
            f.saldoMes = m_saldoMes;
            f.acumulado = acumulado;
            f.muestraAcumulado = false;
            f.fechaContable = Fecha(c.linea.fechaContable);
            f.importeComprob = c.linea.importeComprob.Texto(2);
            f.idComprob = c.linea.idComprob;
            f.periodo = m_mes;
            Agregar(f);
        }
        m_condensadas.clear();
    }

    void Agregar(const TFilaEstado &f)
    {
        if (m_separadorPendiente) {
            TFilaEstado s;
            s.tipo = TTipoFilaEstado::Separador;
            s.periodo = m_mes;
            m_filas.append(s);
            m_separadorPendiente = false;
        }
        m_filas.append(f);
    }

    const TOpcionesEstado &m_o;
    QList<TFilaEstado> &m_filas;
    bool m_viejo;
    int m_mes = -1;
    Currency m_saldoMes;
    bool m_separadorPendiente = false;
    QList<TCondensada> m_condensadas;
};

TFilaEstado Resumen(TTipoFilaEstado tipo, const QString &concepto, Currency saldo,
                    Currency acumulado, bool muestraAcumulado)
{
    TFilaEstado f;
    f.tipo = tipo;
    f.concepto = concepto;
    f.saldoMes = saldo;
    f.acumulado = acumulado;
    f.muestraAcumulado = muestraAcumulado;
    return f;
}

} // namespace

QList<TFilaEstado> ArmarEstadoCuenta(const QList<TLineaEstado> &lineas, const TOpcionesEstado &o)
{
    const bool resumen = o.presentacion == TPresentacion::Resumen;
    // In Resumen with actual "202403", the window runs from 202401 to 202404; otherwise it starts
    // at desde and has no upper limit.
    const int primerMes = (resumen ? SumarMeses(o.actual, -2) : o.desde).toInt();
    const int ultimoMes = resumen ? SumarMeses(o.actual, 1).toInt() : INT_MAX;
    QList<TFilaEstado> filas;
    TRecorrido recorrido(o, filas, Currency());
    Currency pasado;
    // The same MesDe as the walk is used, so each line counts once, either here or in the walk.
    for (const TLineaEstado &l : lineas)
        if (recorrido.MesDe(l) < primerMes)
            pasado += l.ImporteConSigno();
    filas.append(Resumen(TTipoFilaEstado::ResumenPasado, QStringLiteral("Resumen Pasado"), pasado,
                         pasado, o.presentacion != TPresentacion::Viejo));
    // The running balance continues from the past total rather than from zero.
    recorrido.acumulado = pasado;
    const int resto = recorrido.Recorrer(lineas, primerMes, ultimoMes);
    if (resumen) {
        Currency futuro;
        // Future lines start at the index where the walk broke; earlier lines were counted in the
        // past or in the walk.
        for (int i = resto; i < lineas.size(); ++i)
            futuro += lineas[i].ImporteConSigno();
        TFilaEstado separador;
        separador.tipo = TTipoFilaEstado::Separador;
        filas.append(separador);
        filas.append(Resumen(TTipoFilaEstado::ResumenFuturo, QStringLiteral("Resumen Futuro"),
                             futuro, recorrido.acumulado + futuro, true));
    }
    return filas;
}

QList<TFilaEstado> OcultarCancelados(const QList<TFilaEstado> &filas, bool mostrarAplicacion)
{
    auto juntas = [mostrarAplicacion](const TFilaEstado &a, const TFilaEstado &b) {
        if (b.tipo != TTipoFilaEstado::Movimiento)
            return false;
        // With the application, consecutive rows sharing aplComprob and aplCuota form one debt
        // with its payments; without it, rows sharing idComprob. Only movement rows join, so
        // condensed rows, separators and summaries end a group.
        return mostrarAplicacion ? a.aplComprob == b.aplComprob && a.aplCuota == b.aplCuota
                                 : a.idComprob == b.idComprob;
    };
    QList<TFilaEstado> r;
    for (int i = 0; i < filas.size();) {
        const TFilaEstado &f = filas[i];
        if (f.tipo != TTipoFilaEstado::Movimiento) {
            r.append(f);
            ++i;
            continue;
        }
        int fin = i + 1;
        Currency neto = f.Neto();
        while (fin < filas.size() && juntas(f, filas[fin]))
            neto += filas[fin++].Neto();
        if (mostrarAplicacion) {
            // A debt with its payments: within a ten-thousandth of zero it is settled.
            if (neto.Diezmilesimos() > 1 || neto.Diezmilesimos() < -1)
                for (int k = i; k < fin; ++k)
                    r.append(filas[k]);
        } else if (fin - i == 1) {
            r.append(f);
        } else if (!neto.EsCero()) {
            TFilaEstado junta = f;
            junta.debe.reset();
            junta.haber.reset();
            Imputar(junta, neto, true);
            // The merged row takes the balances of the last row of the group, since those already
            // include the whole group.
            junta.saldoMes = filas[fin - 1].saldoMes;
            junta.acumulado = filas[fin - 1].acumulado;
            // aplicaA survives only when every row of the group agrees with the first.
            for (int k = i + 1; k < fin; ++k)
                if (filas[k].aplicaA != f.aplicaA)
                    junta.aplicaA.clear();
            r.append(junta);
        }
        i = fin;
    }
    // A month left without rows loses its separator.
    QList<TFilaEstado> limpias;
    // A separator is kept only when a non-separator row follows it, so a trailing separator, or
    // the first of two in a row, is dropped.
    for (int i = 0; i < r.size(); ++i)
        if (r[i].tipo != TTipoFilaEstado::Separador ||
            (i + 1 < r.size() && r[i + 1].tipo != TTipoFilaEstado::Separador))
            limpias.append(r[i]);
    return limpias;
}
