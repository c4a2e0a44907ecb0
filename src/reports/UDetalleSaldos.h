#pragma once
// The rules of the screen "Detalle de saldos", without widgets: the eight parameters it opens
// with, the first month shown ("Desde"), the application and cancelled options, the statement
// read once and built into rows, and the printed detail. Changing "Desde" or the application
// reads the statement again; the cancelled option only filters the rows built.

#include "platform/UInforme.h"
#include "reports/UEstadoCuenta.h"
#include "reports/UServicioSaldos.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>

struct TParametrosDetalle
{
    QString cuenta;
    QString descripcionCuenta;
    QString descripcionTipo;
    QString codigo;
    QString nombre;
    QString tipoAnalitica;
    TPresentacion presentacion = TPresentacion::Completo;
    bool todos = false; // purged lines too

    // From the eight arguments the balance screen gives; EFormcalcular "El form no fue
    // parametrizado correctamente" when one is missing or the last two are not a presentation
    // letter and "0"/"1".
    static TParametrosDetalle Leer(const QStringList &argumentos);
};

class TDetalleSaldos
{
public:
    // hoy: the day that places "Desde" (12 months back) and the summary's months.
    TDetalleSaldos(CMutual &mutual, TParametrosDetalle parametros, const QDate &hoy);

    const TParametrosDetalle &Parametros() const { return m_p; }

    // Reads the voucher types whose instalment is shown (the screen says "No se pudieron cargar
    // los tipos de comprobante para el detalle de cuotas"), then the statement (the screen says
    // "No se pudo listar el detalle"). After a failure no row is shown.
    void CargarTiposConCuota();
    void Cargar();

    // "yyyymm" of the first month shown in "&Completo" and "&Viejo".
    const QString &Desde() const { return m_desde; }
    // A period typed as "mm/yyyy": EValida "El período \"<text>\" es inválido" and nothing
    // changes; otherwise the statement is read again from it.
    void CambiarDesde(const QString &mesAnio);

    bool MostrarAplicacion() const { return m_aplicacion; }
    void CambiarAplicacion(bool mostrar); // reads the statement again
    bool NoMostrarCancelados() const { return m_noCancelados; }
    void CambiarCancelados(bool noMostrar); // filters again

    // The rows shown and all the rows built.
    const QList<TFilaEstado> &Filas() const { return m_visibles; }
    const QList<TFilaEstado> &FilasArmadas() const { return m_filas; }

    QDateTime momento = QDateTime::currentDateTime();
    Informes::TInforme Informe() const;

private:
    void Armar();
    void Filtrar();

    TServicioSaldos m_servicio;
    TParametrosDetalle m_p;
    QDate m_hoy;
    QString m_desde;
    bool m_aplicacion = false;
    bool m_noCancelados = false;
    TOpcionesEstado m_opciones;
    QList<TLineaEstado> m_lineas;
    QList<TFilaEstado> m_filas;
    QList<TFilaEstado> m_visibles;
};
