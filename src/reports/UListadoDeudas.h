#pragma once
// The debt listing of an employer's members for an open period: per member the whole loan debt,
// the part due up to the end of the period, and whether the CUIL and the CBU pass their check
// digits; optionally only the members whose CUIL or CBU fails. Built without widgets, so the
// screen's worker and a batch program run the same code; written as a workbook or printed.
//
//   TListadoDeudas l(mutual, idDependencia, QStringLiteral("202403"), false);
//   l.Generar();                  // or Generar(continuar, alAgregarFila) from a worker
//   l.GuardarPlanilla(ruta);      // or l.Informe().VistaPrevia(padre)
//
// or, in one call: GuardarListadoDeudas(mutual, idDependencia, "202403", false, ruta).

#include "core/Currency.h"
#include "core/uMutual.h"
#include "platform/UInforme.h"

#include <QString>
#include <functional>
#include <vector>

ORBELIA_EXCEPCION(EListadoDeudas, EMutualError);

struct TFilaListadoDeudas
{
    QString codigo;
    QString nombre;
    Currency deudaTotal;
    Currency deudaPeriodo;
    QString cuil; // empty when valid; the formatted CUIL or "(Vacío)" otherwise
    QString cbu;  // empty when valid; "<cbu1>-<cbu2>" or "(Vacío)" otherwise
    QString codigoCobranza;
};

class TListadoDeudas
{
public:
    // periodo "yyyymm".
    TListadoDeudas(CMutual &mutual, QString idDependencia, QString periodo, bool soloProblemas);

    // Reads the rows. continuar is asked before each row (false stops, keeping the rows read);
    // alAgregar receives each row kept. A database failure raises after the rows read so far.
    // EListadoDeudas when the employer does not exist.
    void Generar(const std::function<bool()> &continuar = {},
                 const std::function<void(const TFilaListadoDeudas &)> &alAgregar = {});

    const std::vector<TFilaListadoDeudas> &Filas() const { return m_filas; }
    Currency TotalDeuda() const { return m_totalDeuda; }
    Currency TotalPeriodo() const { return m_totalPeriodo; }
    const QString &DescripcionDependencia() const { return m_descripcionDependencia; }
    const QString &Periodo() const { return m_periodo; }

    // The workbook: heading, one row per member, an empty row and the totals. EPlanilla when
    // it cannot be written; nothing is left on disk then.
    void GuardarPlanilla(const QString &ruta) const;
    // The A4 listing (previewed first by the screen).
    Informes::TInforme Informe() const;

    // The grid's texts of a member's CUIL and CBU (empty when they pass their checks).
    static QString TextoCUIL(const QString &cuil);
    static QString TextoCBU(const QString &cbu1, const QString &cbu2);

    // Empty when the period "yyyymm" is open; otherwise why it cannot be listed.
    static QString ErrorPeriodo(CMutual &mutual, const QString &periodo);

private:
    CMutual &m;
    QString m_dependencia, m_periodo, m_descripcionDependencia, m_instalacion;
    bool m_soloProblemas;
    std::vector<TFilaListadoDeudas> m_filas;
    Currency m_totalDeuda, m_totalPeriodo;
};

// Checks the period, lists the employer's debts and writes the workbook to the path: what a
// program without screens calls. EListadoDeudas for a closed or unknown period or employer.
void GuardarListadoDeudas(CMutual &mutual, const QString &idDependencia, const QString &periodo,
                          bool soloProblemas, const QString &ruta);
