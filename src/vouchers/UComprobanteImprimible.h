#pragma once
// Printable vouchers: every voucher handed to a person (receipt, payment order, bank reversal,
// loan money order, purchase order, fixed benefit, cancellation receipt) is loaded into a print
// record of its kind, laid out in its fixed designs (UDisenosComprobantes.h) on the 210 x 175 mm
// paper, and sent to the default printer; the print is then counted in comprobantes.impreso.
// The designs ask the voucher for each field by pipeline and name (Campo), as a banded report
// asks its data pipelines; the record index selects the copy or the list item.
//
// Imprimir = CargarDatos -> EmitirReporte -> MarcarImpreso, LiberarDatos always. A voucher that
// is no longer there (annulled or dropped meanwhile) raises EComprobanteImprimible; a printer
// that fails raises the output's EImpresion: in both cases nothing is counted. The preview and
// the PDF file show the same pages and count nothing.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "core/uPeriodo.h"
#include "platform/UInforme.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

ORBELIA_EXCEPCION(EComprobanteImprimible, Exception);
ORBELIA_EXCEPCION(EComprobanteReciboCancelacion, EComprobanteImprimible);

// "Pesos %s" of the amount in words.
QString PesosEnLetras(Currency importe);
// "$ " and the amount with two decimals.
QString ImporteConSigno(Currency importe);
// A stored CUIL or CUIT as "xx-xxxxxxxx-x"; empty when it is not eleven digits.
QString CuilImpreso(const QString &texto);
// The file number as six digits; a stored text that is not a number prints as it is.
QString LegajoImpreso(const QString &texto);

class TComprobanteImprimible
{
public:
    TComprobanteImprimible(CMutual &nucleo, const QString &idComprobante);
    virtual ~TComprobanteImprimible();
    TComprobanteImprimible(const TComprobanteImprimible &) = delete;
    TComprobanteImprimible &operator=(const TComprobanteImprimible &) = delete;

    QString IdComprobante;
    CMutual &Nucleo;
    bool ContarImpresion = true;
    bool Emitir = true;
    // The day the designs print as "Fecha:" (today, unless a test fixes it).
    QDate FechaImpresion = QDate::currentDate();

    // Straight to the default printer; counts the print.
    void Imprimir();
    // The same pages in the preview window, or in a PDF file; nothing is counted.
    void VistaPrevia(QWidget *padre = nullptr);
    void GuardarPdf(const QString &ruta);

    // The field of a pipeline for the record index; empty for a name it does not know. The
    // name is compared upper-cased.
    virtual QString Campo(const QString &pipeline, const QString &campo, int indice) const = 0;
    // Records of a pipeline.
    virtual int Registros(const QString &pipeline) const = 0;
    // The reports of this kind, in print order, laid out from the loaded record.
    virtual std::vector<Informes::TInforme> Reportes() const = 0;

protected:
    virtual void CargarDatos() = 0;
    virtual void EmitirReporte();
    virtual void LiberarDatos() = 0;

    // Shared reads.
    // The voucher row with the service's visibility; EComprobanteImprimible when there is none.
    PRecSet LeerComprobante();
    // The voucher's number with the print count this print will have.
    QString NumeroConImpresion(const cRecSet *c);
    QString NumeroDe(const cRecSet *c);    // without count
    QString NumeroDeId(const QString &id); // another voucher's, without count
    // socios with the employer's description (descri) and the document type's (tipodoc).
    PRecSet LeerSocio(const QString &codigo);

    enum class TDestino { Impresora, Vista, Pdf };
    TDestino m_destino = TDestino::Impresora;
    QWidget *m_padre = nullptr;
    QString m_ruta;

private:
    void Ejecutar(TDestino destino);
};

// ---- receipts ----

struct TDatosAplicacion
{
    QString Nombre;
    QString Cuota;
    QString Documento;
    QString Importe;
    QString Mes;
    QString Anio;
};

struct TDatosImpresionRecibo
{
    QString NroRecibo;
    QString Descripcion;
    QString DescripcionTipoAnalitica;
    QString NroAnalitica;
    QString CUILCUIT;
    QString ImpLetras;
    QString IDUsuario;
    Currency Importe;
    QList<TDatosAplicacion> Aplicaciones;
};

// The copies: "ORIGINAL" / "PARA EL <type>", "DUPLICADO" / "PARA ORBELIA", "TRIPLICADO" /
// "CARPETA <type>".
QString TextoCopia(int indice);
QString ReceptorCopia(int indice, const QString &tipoAnalitica);

class TComprobanteReciboGeneral : public TComprobanteImprimible
{
public:
    using TComprobanteImprimible::TComprobanteImprimible;
    QString Campo(const QString &pipeline, const QString &campo, int indice) const override;
    int Registros(const QString &pipeline) const override;
    std::vector<Informes::TInforme> Reportes() const override;
    const TDatosImpresionRecibo *Datos() const { return m_datos.get(); }

protected:
    void CargarDatos() override;
    void LiberarDatos() override { m_datos.reset(); }

private:
    std::unique_ptr<TDatosImpresionRecibo> m_datos;
};

// ---- payment orders and bank reversals ----

struct TDatosImpresionOrdenPago
{
    QString Descripcion;
    QString Domicilio;
    QString CUILCUIT;
    QString ImpLetras;
    QString CuentaContable;
    QString Observaciones;
    QString NroOrdenPago;
    QString DescripcionTipoAnalitica;
    QString NroAnalitica;
    QString IDUsuario;
    Currency Importe;
};

class TComprobanteOrdenPago : public TComprobanteImprimible
{
public:
    using TComprobanteImprimible::TComprobanteImprimible;
    QString Campo(const QString &pipeline, const QString &campo, int indice) const override;
    int Registros(const QString &pipeline) const override;
    std::vector<Informes::TInforme> Reportes() const override;
    const TDatosImpresionOrdenPago *Datos() const { return m_datos.get(); }

protected:
    void CargarDatos() override;
    void LiberarDatos() override { m_datos.reset(); }
    // The voucher's own fields (shared with the bank reversal).
    void CargarComprobante();

    std::unique_ptr<TDatosImpresionOrdenPago> m_datos;
};

// The bank reversal prints as a debit note: the payment order's record without the account.
class TComprobanteReversionBancaria : public TComprobanteOrdenPago
{
public:
    using TComprobanteOrdenPago::TComprobanteOrdenPago;
    QString Campo(const QString &pipeline, const QString &campo, int indice) const override;
    std::vector<Informes::TInforme> Reportes() const override;

protected:
    void CargarDatos() override;
};

// ---- loan money orders ----

struct TDatosDetalleValores
{
    QString Concepto;
    Currency Importe;
};

struct TDatosImpresionPrestamo
{
    QString Orden;
    QString DescripcionSocio;
    QString NroSocio;
    QString LegajoSocio;
    QString CUILSocio;
    QString DependenciaSocio;
    QString ImporteLetras;
    QString ImporteLetrasCuota;
    QString DescripcionPlan;
    QString IdComprobante;
    QString IDUsuario;
    Currency Importe;
    Currency ImporteCuota;
    int MesPrimerCuota = 0;
    int AnioPrimerCuota = 0;
    int CantCuotas = 0;
    QDate FechaEmision;
    QList<TDatosDetalleValores> DetalleValores;
    bool MostrarDetalle = false;
};

// The months pipeline shared by loans and purchase orders: month name and year of instalment i.
QString MesCuota(int mesPrimera, int anioPrimera, int indice);
QString AnioCuota(int mesPrimera, int anioPrimera, int indice);

class TComprobanteOrdenDinero : public TComprobanteImprimible
{
public:
    TComprobanteOrdenDinero(CMutual &nucleo, const QString &idComprobante);
    QString Campo(const QString &pipeline, const QString &campo, int indice) const override;
    int Registros(const QString &pipeline) const override;
    std::vector<Informes::TInforme> Reportes() const override;
    const TDatosImpresionPrestamo *Datos() const { return m_datos.get(); }

    QString CuentaEntregar;

protected:
    void CargarDatos() override;
    void LiberarDatos() override { m_datos.reset(); }

private:
    std::unique_ptr<TDatosImpresionPrestamo> m_datos;
};

// ---- purchase orders ----

struct TDatosImpresionOrdenCompra
{
    QString Orden;
    QString DescripcionSocio;
    QString NroSocio;
    QString LegajoSocio;
    QString DocumentoSocio;
    QString ImporteLetras;
    QString ImporteLetrasCuota;
    QString DescripcionPlan;
    QString IdComprobante;
    QString VencimientoPrimerCuota;
    QString DescripcionProveedor;
    QString IDUsuario;
    Currency Importe;
    Currency ImporteCuota;
    int CantCuotas = 0;
    int MesPrimerCuota = 0;
    int AnioPrimerCuota = 0;
};

class TComprobanteOrdenCompra : public TComprobanteImprimible
{
public:
    using TComprobanteImprimible::TComprobanteImprimible;
    QString Campo(const QString &pipeline, const QString &campo, int indice) const override;
    int Registros(const QString &pipeline) const override;
    std::vector<Informes::TInforme> Reportes() const override;
    const TDatosImpresionOrdenCompra *Datos() const { return m_datos.get(); }

protected:
    void CargarDatos() override;
    void LiberarDatos() override { m_datos.reset(); }

private:
    std::unique_ptr<TDatosImpresionOrdenCompra> m_datos;
};

// ---- fixed benefits ----

struct TDatosImpresionPrestacionFija
{
    QString Orden;
    QString OrdenAnterior;
    QString DescripcionSocio;
    QString NroSocio;
    QString LegajoSocio;
    QString CUILSocio;
    QString ImporteLetras;
    QString DescripcionPlan;
    QString IdComprobante;
    QString FechaInicio;
    QString FechaFin;
    QString IDUsuario;
    Currency Importe;
    int CantCuotas = 0;
};

struct TAsignacionImportePeriodo
{
    TPeriodo Periodo;
    Currency Importe;
};

class TComprobantePrestacionFija : public TComprobanteImprimible
{
public:
    using TComprobanteImprimible::TComprobanteImprimible;
    QString Campo(const QString &pipeline, const QString &campo, int indice) const override;
    int Registros(const QString &pipeline) const override;
    std::vector<Informes::TInforme> Reportes() const override;
    const std::vector<TDatosImpresionPrestacionFija> &Paginas() const { return m_paginas; }

    // Lets the user pick which of the benefit's amounts to print: on entry imprimir is false,
    // periodoElegido none and usarImporteInicial true.
    std::function<void(const QList<TAsignacionImportePeriodo> &pasos, bool &imprimir,
                       TPeriodo &periodoElegido, bool &usarImporteInicial)>
        OnElegirImporte;

protected:
    void CargarDatos() override;
    void LiberarDatos() override { m_paginas.clear(); }

private:
    std::vector<TDatosImpresionPrestacionFija> m_paginas;
};

// ---- cancellation receipts ----

struct TDatosCancelacion
{
    QString Prestacion;
    QString Cuota;
    QString Orden;
    QString ValorOriginal;
    QString ValorCancelatorio;
    QString Mes;
    QString Anio;
};

struct TDatosImpresionReciboCancelacion
{
    QString NroRecibo;
    QString Descripcion;
    QString NroSocio;
    QString Legajo;
    QString CUIL;
    QString ImpLetras;
    QString IDUsuario;
    Currency Importe;
    QList<TDatosCancelacion> Cancelaciones;
};

class TComprobanteReciboCancelacion : public TComprobanteImprimible
{
public:
    using TComprobanteImprimible::TComprobanteImprimible;
    QString Campo(const QString &pipeline, const QString &campo, int indice) const override;
    int Registros(const QString &pipeline) const override;
    std::vector<Informes::TInforme> Reportes() const override;
    const TDatosImpresionReciboCancelacion *Datos() const { return m_datos.get(); }

protected:
    void CargarDatos() override;
    void LiberarDatos() override { m_datos.reset(); }

private:
    std::unique_ptr<TDatosImpresionReciboCancelacion> m_datos;
};

// The printable voucher of the kind of a voucher type (by the TCOM_… definitions); nothing for
// a type that does not print.
std::unique_ptr<TComprobanteImprimible>
CrearComprobanteImprimible(CMutual &nucleo, const QString &tipo, const QString &id);
