#pragma once
// How a member's loan debt evolved from a date: the opening balance, then one item per voucher
// (or per applied payment) with debit, credit and running balance, months apart by an empty
// item; printed (previewed first) or written to a workbook whose name OnBuscarArchivo gives.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "platform/UInforme.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

ORBELIA_EXCEPCION(EReporteEvolucionDeuda, EMutualError);

// The texts of one line; an item with every text empty is a separator.
struct TItemReporte
{
    QString FECHA; // "dd/mm/yyyy"
    QString COMPROBANTE;
    QString CONCEPTO;
    QString DEBE;
    QString HABER;
    QString ACUMULADO;
    QString IMPORTECOMPROBANTE;

    bool EsSeparador() const;
    // The text of a report field by name, upper-cased; an unknown name reads empty.
    QString Campo(const QString &nombre) const;
};

class TReporteEvolucionDeuda
{
public:
    enum TSalida { Impresora = 0, Archivo = 1 };

    TReporteEvolucionDeuda(CMutual &mutual, QString codigoSocio, QString nombreSocio,
                           const QDate &desde, int salida);

    // The workbook's name; empty when the user cancels.
    std::function<QString()> OnBuscarArchivo;

    // Builds the items and sends them to the output: the preview, or the workbook.
    void Generar(QWidget *padre = nullptr);

    // The steps of Generar.
    void ArmarItems();
    void GuardarPlanilla(const QString &ruta) const;
    Informes::TInforme Informe() const;

    const std::vector<TItemReporte> &Items() const { return m_items; }

private:
    CMutual &m;
    QString m_codigo, m_nombre;
    QDate m_desde;
    int m_salida;
    std::vector<TItemReporte> m_items;
};
