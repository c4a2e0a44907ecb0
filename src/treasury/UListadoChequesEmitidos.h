#pragma once
// The listing of the cheques issued in a date range, with the vouchers each cheque paid: as a
// report (A4 landscape, a stretching sub-report of applied vouchers per cheque) or as a
// workbook of one row per cheque.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "platform/UInforme.h"

#include <QDate>
#include <QList>
#include <QString>

ORBELIA_EXCEPCION(EListadoChequesEmitidos, Exception);
ORBELIA_EXCEPCION(EFaltaNombreArchivo, EListadoChequesEmitidos);
ORBELIA_EXCEPCION(ENoHayChequesEmitidos, EListadoChequesEmitidos);
ORBELIA_EXCEPCION(ENoSePuedeAbrirArchivo, EListadoChequesEmitidos);

struct TAplicacionCheque
{
    QString Comprobante;
    QString Importe;
};

struct TItemImpresion
{
    QString Destinatario;
    QString NumeroCheque; // letter, a blank, the number
    QString Banco;
    QString Importe;
    QString FechaEmision;
    QString FechaDeposito;
    QString FechaUltimaImpresion;
    QString Dependencia;
    QList<TAplicacionCheque> Aplicaciones;
};

class TListadoChequesEmitidos
{
public:
    enum TTipoFecha { FechaImpresion = 0, FechaEmision = 1, FechaDeposito = 2 };
    enum TSalida { Informe = 0, Archivo = 1 };

    TListadoChequesEmitidos(CMutual &mutual, int tipoFecha, int salida, const QDate &desde,
                            const QDate &hasta, const QString &banco,
                            const QString &archivo = QString());

    // Loads the items and sends them to the output; the report is shown in the preview.
    void Generar(QWidget *padre = nullptr);

    // The steps of Generar, for whoever needs them apart.
    void Cargar();
    Informes::TInforme ArmarInforme() const;
    void GuardarPlanilla() const;

    const QList<TItemImpresion> &Items() const { return m_items; }
    Currency Total() const { return m_total; }

private:
    void AgregarAplicacion(TItemImpresion &item, const QString &comprobante, Currency importe);
    QString Comprobante(const cRecSet *r, const QString &prefijoColumnas = QString()) const;

    CMutual &m;
    int m_tipoFecha;
    int m_salida;
    QDate m_desde;
    QDate m_hasta;
    QString m_banco;
    QString m_archivo;
    Currency m_total;
    QList<TItemImpresion> m_items;
};
