#pragma once
// What the collection orders need besides the collections' fixture: open periods, an employer
// whose send closing and fixed-benefit month close exist, its members with a valid bank key
// and loan debts, and a rule set whose one rule holds for everybody. The closings are written
// straight through the service object: their own screens do it in the program.

#include "FixtureCobranzas.h"
#include "collections/UOrdenCobranza.h"

#include <QList>

class OrdenesTest : public CobranzasTest
{
protected:
    void SetUp() override;

    // The period's row in the calendar ("A" open, "C" closed), when it has none.
    void Periodo(const QString &periodo, const QString &estado = "A");
    // A new employer (number = its id's last four digits) with its salary deposit date; it
    // collects through the processor when one is given.
    QString Dependencia(const QDate &deposito, const QString &procesador = {});
    QString NroDependencia(const QString &dependencia);
    // The send closing of the period, dated on the day given.
    void CorteEnvio(const QString &dependencia, const QString &periodo, const QDate &fecha);
    // The fixed-benefit month close of the employer, with its accounting and emission dates.
    QString CierrePrestaciones(const QString &dependencia, const QDate &contable,
                               const QDate &emision);
    // Both, for an employer that may be ordered in the period.
    void Habilitar(const QString &dependencia, const QString &periodo);

    struct Asignacion
    {
        QString tipo; // definition value: TRCR_BANCO or TRCR_SUELDO
        QString formula;
        QString tipoAnalitica;
        QString analitica;
        int delta = 0;
    };
    // A rule set with one rule without conditions (it holds for everybody).
    QString JuegoReglas(const QList<Asignacion> &asignaciones, bool activo = true);

    // A bank key whose check digits are right, different for each n.
    static QPair<QString, QString> CbuValida(int n);
    // A member of the employer with a right bank key (or the one given).
    QString SocioDe(const QString &dependencia, const QString &cbu1 = "#",
                    const QString &cbu2 = "#");

    // The order logic for the period and date, its lists loaded.
    std::unique_ptr<TOrdenCobranza> Orden(const QString &periodo, const QDate &fecha);
    int IndiceDependencia(const TOrdenCobranza &o, const QString &dependencia);
    int IndiceMedio(const TOrdenCobranza &o, const QString &tipo, const QString &id);

    static int s_siguienteOrden;
};
