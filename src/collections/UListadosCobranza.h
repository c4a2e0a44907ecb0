#pragma once
// The printed listings of a collection order: the send control listing (every channel) and the
// send listing of a payroll order, each read from the order's member lines. A listing is built
// with Preparar; Informe gives its pages (a test dumps them) and Imprimir prints them on the
// default printer without a dialog.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "platform/UInforme.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct TFilaListadoOrden
{
    QString codigo;
    QString legajo; // at least four digits
    QString nombre; // surname and name
    Currency valor;
    QString acumulado; // the member's total on the last of its consecutive rows, else empty
};

class TListadoOrdenCobranza
{
public:
    TListadoOrdenCobranza(CMutual &mutual, QString idComprob, QString tipoAnalitica,
                          QString idAnalitica);
    virtual ~TListadoOrdenCobranza() = default;

    void Preparar();
    virtual Informes::TInforme Informe() const = 0;
    void Imprimir() const { Informe().Imprimir(); }

    const std::vector<TFilaListadoOrden> &Filas() const { return m_filas; }
    Currency Total() const { return m_total; }
    QString Periodo() const { return m_periodo; } // the order's period, "yyyymm"
    QString Destino() const { return m_destino; }
    QString NumeroComprobante() const { return m_numero; }

    // "%.4u" of the file number: "37" is "0037"; what is not a number counts as 0.
    static QString Legajo(const QString &legajo);

protected:
    // The association's heading and the page count, common to the listings.
    void Encabezado(Informes::TBanda &b, int pagina, int paginas) const;

    CMutual &m;
    QString m_idComprob, m_tipoAnalitica, m_idAnalitica;
    std::vector<TFilaListadoOrden> m_filas;
    Currency m_total;
    QString m_periodo, m_destino, m_numero, m_instalacion;
};

class TListadoControlEnvio : public TListadoOrdenCobranza
{
public:
    using TListadoOrdenCobranza::TListadoOrdenCobranza;
    Informes::TInforme Informe() const override;
};

class TListadoEnvioGarrahan : public TListadoOrdenCobranza
{
public:
    using TListadoOrdenCobranza::TListadoOrdenCobranza;
    Informes::TInforme Informe() const override;
    // "MARZO/2005" for "200503".
    static QString MesAnio(const QString &periodo);
    QString Firmante = QStringLiteral("Presidente");
    QString NombreFirmante;
};

// The collection listing of an employer's period: one row per member that the chosen conditions
// show, with the totals.
struct TFilaListadoCobranza
{
    QString codigo;
    QString nombre;
    std::array<Currency, 6> importes; // debt, sent, to collect, advance load, collected, rejected
    QString faltaInfo;
};

class TListadoCobranza
{
public:
    TListadoCobranza(CMutual &mutual, QString idDependencia, QString periodo, unsigned filtros);
    // Reads the rows (EMutualError when the employer is not ready for it).
    void Preparar();
    Informes::TInforme Informe() const;

    const std::vector<TFilaListadoCobranza> &Filas() const { return m_filas; }
    int Marcados() const { return m_marcados; }
    const std::array<Currency, 6> &Totales() const { return m_totales; }
    // The report captions of the set bits, listed under "Muestra:".
    static QStringList Leyendas(unsigned filtros);

private:
    CMutual &m;
    QString m_dependencia, m_descripcionDependencia, m_periodo, m_instalacion;
    unsigned m_filtros;
    std::vector<TFilaListadoCobranza> m_filas;
    std::array<Currency, 6> m_totales{};
    int m_marcados = 0;
};

// The rejections of an employer's members in two periods: per member the amounts rejected in
// each and the reasons (their first 27 characters, sorted, without repetitions).
struct TFilaListadoRechazos
{
    QString codigo;
    QString nombre;
    Currency rechazoPeriodo1;
    Currency rechazoPeriodo2;
    QStringList motivos1;
    QStringList motivos2;
};

class TListadoRechazos
{
public:
    TListadoRechazos(CMutual &mutual, QString idDependencia, QString periodo1, QString periodo2);
    void Preparar();
    Informes::TInforme Informe() const;
    const std::vector<TFilaListadoRechazos> &Filas() const { return m_filas; }

private:
    CMutual &m;
    QString m_dependencia, m_periodo1, m_periodo2, m_instalacion;
    std::vector<TFilaListadoRechazos> m_filas;
};

// The instalment collection listing: the instalments of a plan due in a period for the members
// of some employers (only those whose collection of the period is closed), with what was
// collected of each, written as a workbook grouped by employer.
ORBELIA_EXCEPCION(EListadoCobranzaCuotas, Exception);

struct TCuotaCobranza
{
    QString codigo;
    QString nombre;
    Currency importe;
    Currency aplicado; // what other vouchers applied to it, the closing's carrying aside
    // Collected only when fully collected; a partly collected one counts as not collected.
    bool Cobrada() const { return aplicado == importe; }
    Currency Cobrado() const { return Cobrada() ? importe : Currency(); }
};

struct TDependenciaCobranzaCuotas
{
    QString id;
    QString descripcion;
    std::vector<TCuotaCobranza> cuotas;
    int Cobradas() const;
    Currency TotalImporte() const;
    Currency TotalCobrado() const;
    // "3 cuotas, 2 cobradas, 1 no cobradas"
    QString Resumen() const;
};

class TListadoCobranzaCuotas
{
public:
    TListadoCobranzaCuotas(CMutual &mutual, QString idPlan, QString periodo,
                           QStringList dependencias, bool detallarPorSocio);
    // Reads the instalments, by employer and member.
    void Preparar();
    // Writes the workbook, replacing a file of that name; EListadoCobranzaCuotas without a name.
    void GuardarPlanilla(const QString &archivo) const;
    // Both, refusing an empty file name before reading anything.
    void Generar(const QString &archivo);

    const std::vector<TDependenciaCobranzaCuotas> &Dependencias() const { return m_grupos; }

private:
    CMutual &m;
    QString m_plan, m_periodo;
    QStringList m_dependencias;
    bool m_detallar;
    QString m_descripcionPlan;
    QDate m_fecha;
    std::vector<TDependenciaCobranzaCuotas> m_grupos;
};

// Installs both listings as the processors' print commands.
void RegistrarListadosCobranza();
