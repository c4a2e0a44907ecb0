#pragma once
// Reports on the members of one or several employers as a group: the loan debt at a date, what
// was charged to or credited to them between two dates (a workbook per employer and item), the
// amounts of manually priced fixed benefits discounted in a period (a printed list), and the
// fixed-layout files two employers take (what Garrahan's members paid in a month, what
// Legislatura's members owe up to its end, split between salary and automatic debit).
//
// The file writers are pure functions of their rows; the files are ISO-8859-1 with CR LF, as
// the employers' programs read them.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "platform/UInforme.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

ORBELIA_EXCEPCION(EListadoActividadPorDependencia, EMutualError);
ORBELIA_EXCEPCION(EExportacionArchivos, EMutualError);

class TServicioInformesDependencias
{
public:
    explicit TServicioInformesDependencias(CMutual &mutual) : m(mutual) {}
    CMutual &Mutual() const { return m; }

    // The loan debt of the members who have not left of the employers, at the date; 0 when
    // no line matches.
    Currency SaldoDependencias(const QStringList &ids, const QDate &fecha);
    // Per employer and item, what was charged (money orders and fixed benefits by plan,
    // benefits collected by account) or credited (means of payment of receipts and payment
    // orders by account, collections by channel): dependencia, descripcion, importe.
    PRecSet ListarCargosPorItem(const QStringList &ids, const QDate &desde, const QDate &hasta);
    PRecSet ListarCreditosPorItem(const QStringList &ids, const QDate &desde, const QDate &hasta);
    // The fixed benefits of the way of obtaining their discount: idplan, descripcion,
    // descrip_proveedor.
    PRecSet ListarPlanesPorObtencion(const QString &codigo);
    QString DescripcionPlan(const QString &idPlan);
    // id_analitica, descripcion, descrip_plan, importe; by member and benefit.
    PRecSet ListarPrestacionesDescontadas(const QString &periodo, const QStringList &planes,
                                          const QStringList &dependencias, bool todas);
    // Garrahan's members' payments in [primero, ultimo]: legajo, f_aplicacion, importe,
    // id_analitica, apellido, nombre; by file number and date.
    PRecSet ListarPagosGarrahan(const QDate &ultimo, const QDate &primero);
    // Legislatura's members' debt due up to the date, over 10.00: id_analitica, importe,
    // legajo, aprobado, apellido, nombre, codigo_cobranza; by name.
    PRecSet ListarDeudaLegislatura(const QDate &ultimo);

private:
    // The accounts of the collected benefits; empty when there is none.
    QStringList CuentasPlanes();
    QString CondDependencias(const QStringList &ids) const;

    CMutual &m;
};

// The activity workbook of the employers between two dates.
class TListadoActividadPorDependencia
{
public:
    enum TTipo { CargosPorItem = 0, CreditosPorItem = 1 };
    TListadoActividadPorDependencia(CMutual &mutual, QStringList dependencias, const QDate &desde,
                                    const QDate &hasta);
    void Generar(const QString &archivo, int tipo);

private:
    CMutual &m;
    QStringList m_dependencias;
    QDate m_desde, m_hasta;
};

struct TItemListado
{
    QString codigo;
    QString nombre;
    QString prestacion;
    Currency importe;
};

// The printed list of discounted fixed benefits of a period.
class TListadoPrestacionesDescontadas
{
public:
    TListadoPrestacionesDescontadas(CMutual &mutual, QString periodo, bool todas,
                                    QStringList dependencias, QStringList planes);
    void Preparar();
    Informes::TInforme Informe() const;

    const std::vector<TItemListado> &Items() const { return m_items; }
    QString Dependencia() const { return m_dependencia; }
    // The lines under "Muestra:": at least three, five benefits to a line.
    const QStringList &Muestra() const { return m_muestra; }
    // A report field of an item by name, upper-cased; an unknown name reads empty.
    QString Campo(int item, const QString &nombre) const;

    static QStringList LineasMuestra(const QStringList &descripciones);

private:
    CMutual &m;
    QString m_periodo;
    bool m_todas;
    QStringList m_dependencias, m_planes;
    std::vector<TItemListado> m_items;
    QString m_instalacion, m_dependencia;
    QStringList m_muestra;
};

struct TPagoGarrahan
{
    QString legajo;  // six digits
    QString importe; // as read
};

struct TDeudaLegislatura
{
    QString legajo; // five digits
    QString apellido;
    QString nombre;
    QString codigo; // codigo_cobranza
    Currency deuda;
    Currency aprobado;
};

// One line per run of payments of the same file number.
QByteArray ArchivoGarrahan(const std::vector<TPagoGarrahan> &pagos);
// The heading line and one line per member with something to deduct.
QByteArray ArchivoLegislatura(const std::vector<TDeudaLegislatura> &deudas);

class TExportacionArchivos
{
public:
    enum TDestino { Garrahan = 0, Legislatura = 1 };
    explicit TExportacionArchivos(CMutual &mutual) : m(mutual) {}
    // The file of the month of the date for the employer; false, with nothing written, when
    // the month has no rows. EExportacionArchivos when the file cannot be written.
    bool Exportar(int destino, const QDate &mes, const QString &ruta);
    // The month "MM/YYYY" of "Fecha Limite"; EValida when it is not one.
    static QDate MesDeTexto(const QString &texto);

private:
    CMutual &m;
};
