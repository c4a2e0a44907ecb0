#pragma once
// French-system loan calculator: equal monthly instalments, plus the loan's expenses (a
// percentage of the pure instalment and a fixed amount per instalment). Also the instalments'
// due dates and the employer's tentative dates that fix the first instalment period.
//
// Every computed currency value is rounded to the nearest ten-thousandth, ties to even, with
// long double intermediates. Stored loans were computed this way and are rebuilt from their
// rates, so the figures must not drift: keep the formulas and their order as they are.

#include "core/Currency.h"
#include "core/uPeriodo.h"
#include "platform/Exception.h"

#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>

class TPrestamoSistFrances
{
public:
    double GastosPorcentuales = 0; // fraction of the pure instalment (0.05 = 5 %)
    double TasaMensual = 0;        // always TNA * 30 / 365
    double TNA = 0;                // nominal annual rate as a fraction (0.60 = 60 %)
    Currency GastosFijos;          // per instalment
    Currency CuotaTotal;           // charged to the member, expenses included
    Currency Capital;
    Currency CuotaPura; // French instalment without expenses
    int32_t CantidadCuotas = 0;

    void SetTNA(double tasa);
    // Sets the principal and computes CuotaTotal and CuotaPura. CantidadCuotas >= 1.
    void SetCapital(Currency capital);
    // Sets the instalment and computes Capital and CuotaPura. CantidadCuotas >= 1.
    void SetCuotaTotal(Currency cuota);
    // Principal part of instalment k (1-based). Interest part: CuotaPura - Amortizacion(k);
    // expenses part: CuotaTotal - CuotaPura.
    Currency Amortizacion(int k) const;
    // Sum of every instalment's principal part; no instalment absorbs the rounding remainder,
    // so it may differ from Capital by a few ten-thousandths.
    Currency TotalAmortizado() const;

private:
    bool SinInteresMensual() const;
    long double Potencia() const; // (1 + i)^n
};

// Due date of instalment `cuota` (1-based) of a loan granted on `otorgamiento` whose first
// instalment falls in `primerPeriodo`: the grant's day of the month in the instalment's month,
// cut to the month's length from the fixed table (February always 28).
QDate FechaVencimientoCuota(const QDate &otorgamiento, const TPeriodo &primerPeriodo, int cuota);
// The due dates of instalments 1 … cantidad.
QList<QDate> FechasVencimientoCuotas(const QDate &otorgamiento, const TPeriodo &primerPeriodo,
                                     int cantidad);

// An employer's tentative date that does not exist or cannot be read.
ORBELIA_EXCEPCION(EFechaTentativa, Exception);

// Kinds of tentative date of an employer and the `dependen` column that holds each code.
enum class TipoFechaTentativa { Corte = 0, Envio = 1, CierreCobranza = 2 };
QString ColumnaFechaTentativa(TipoFechaTentativa tipo);

// The date a tentative-date code gives for a period. The code: character 1 "F" when the date
// falls in the month after the period (anything else: the period's month), character 2 "-" for
// days back (anything else: forward), then the number of days N; the date is the last day of
// the month before the target month plus or minus N ("P+10" -> the 10th of the period's month,
// "F-05" -> five days before the period's last day). An empty code raises EFechaTentativa
// "No existe la fecha tentativa en la dependencia".
QDate FechaTentativa(const QString &codigo, const TPeriodo &periodo);

// First instalment period offered when a loan is granted on `hoy` (the server's date), for an
// employer whose cut code is `codigoCorte`. desplazamiento: 0 "Actual", 1 "Próximo".
enum : int { PrimerPeriodoActual = 0, PrimerPeriodoProximo = 1 };
TPeriodo PrimerPeriodo(const QDate &hoy, const QString &codigoCorte, int desplazamiento);
