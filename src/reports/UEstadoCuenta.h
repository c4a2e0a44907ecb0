#pragma once
// The rows of a current-account statement, built from its lines without touching the database:
// the past summed into "Resumen Pasado", one group per month with its month balance and the
// accumulated balance, each debt followed by its payments when the application is shown, the
// collections condensed per voucher in the old presentation, the future summed into "Resumen
// Futuro" in the summary presentation; and the filter that hides what is cancelled.

#include "reports/UServicioSaldos.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// "&Completo" (P), "&Resumen" (R), "&Viejo" (V).
enum class TPresentacion { Completo, Resumen, Viejo };

QChar LetraPresentacion(TPresentacion p);
// Nothing for a letter other than P, R, V.
std::optional<TPresentacion> PresentacionDeLetra(const QString &letra);

enum class TTipoFilaEstado {
    Movimiento,    // one ledger line
    Condensada,    // the collections of one voucher in a month ("&Viejo")
    Separador,     // the empty row before each month
    ResumenPasado, // the balance of the months before the first shown
    ResumenFuturo  // the months after the last shown, and the final balance
};

struct TFilaEstado
{
    TTipoFilaEstado tipo = TTipoFilaEstado::Movimiento;
    QString fecha; // "dd/mm/yyyy"
    QString comprobante;
    QString concepto;
    QString cuota;
    std::optional<Currency> debe;
    std::optional<Currency> haber;
    std::optional<Currency> saldoMes;
    Currency acumulado;
    bool muestraAcumulado = false;
    QString aplicaA;
    QString idDepuracion;
    QString fechaContable; // "dd/mm/yyyy"
    QString importeComprob;
    QString idComprob;
    int periodo = 0; // yyyymm of the month the row belongs to; 0 for the summaries
    // What the cancelled filter groups by.
    QString aplComprob;
    int aplCuota = 0;
    bool esDeuda = false;

    // Debits minus credits of the row.
    Currency Neto() const;
    // The list's columns: Fecha, Comprobante, Concepto, Cuota, Debe, Haber, Saldo Mes,
    // Acumulado, Aplica a; amounts with two decimals.
    QStringList Columnas() const;
    // Whether the row stands for a ledger line or a voucher (it has a voucher's details).
    bool TieneDetalle() const { return !idComprob.isEmpty(); }
};

struct TOpcionesEstado
{
    TPresentacion presentacion = TPresentacion::Completo;
    bool mostrarAplicacion = false;
    QString desde;  // "yyyymm": the first month shown ("&Completo", "&Viejo")
    QString actual; // "yyyymm": the current month ("&Resumen" shows it, two before, one after)
    // Voucher types (the definitions' values) the old presentation treats apart.
    QString tipoCargaAnticipada; // TCOM_CARGANTCOB, condensed
    QString tipoCobranza;        // TCOM_COBRANZA, condensed
    QString tipoCierreEnvio;     // TCOM_CIERREENVIOINFO, hidden when it applies to another
    QString tipoCierreCobranza;  // TCOM_CCOBRANZA, hidden when it applies to another
    QSet<QString> tiposConCuota; // tipo_comprob_detalle: the instalment is shown
};

// The rows of the lines, in the order given (that of TServicioSaldos::LineasEstado).
QList<TFilaEstado> ArmarEstadoCuenta(const QList<TLineaEstado> &lineas, const TOpcionesEstado &o);

// "No mostrar cancelados": with the application shown, a debt and its payments go when they
// net to zero; without it, consecutive rows of one voucher become one row with their net (and
// the balances of the last), which goes when the net is zero. Other rows stay; a month left
// without rows loses its separator.
QList<TFilaEstado> OcultarCancelados(const QList<TFilaEstado> &filas, bool mostrarAplicacion);

// The hint of a row: "Fecha de Emisión: <fecha_contable>", "Importe: <voucher amount>" and, for
// a purged line, an empty line and "Depuración: <id>", one per line.
QString TextoDetalle(const TFilaEstado &fila);

// The month before or after a "yyyymm" by n months.
QString SumarMeses(const QString &periodo, int meses);
