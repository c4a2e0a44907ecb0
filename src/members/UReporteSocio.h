#pragma once
// The complete member report: everything stored about one member on two A4 sheets ("Hoja1":
// personal, employment and bank data with the forms presented; "Hoja2": the association's data
// and the other discounts). Cargar reads the member through the service object; Informe lays
// the pages out; the report leaves through the program's report output (preview, printer, PDF).

#include "core/uMutual.h"
#include "platform/UInforme.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

class TReporteCompletoSocio
{
public:
    struct TDescuento
    {
        QString descripcion;
        QString importe;
    };

    TReporteCompletoSocio(CMutual &mutual, QString codigo);

    // Reads the member's data, the forms presented and the discounts. A code without a row
    // leaves the member's fields empty; a failure of the database raises.
    void Cargar();

    // The value of a field of the member's data by its name, in any case ("Apellido",
    // "CBU1"); empty when it has none.
    QString Campo(const QString &nombre) const;
    const QMap<QString, QString> &Valores() const { return m_valores; }
    const QStringList &Formularios() const { return m_formularios; }
    const std::vector<TDescuento> &Descuentos() const { return m_descuentos; }
    bool TieneCBU() const { return m_tieneCBU; }

    // The moment printed in the heading ("Fecha:", "Hora:"); now unless set.
    QDateTime momento = QDateTime::currentDateTime();

    // The report as loaded (it refers to this object, which must outlive it). The
    // installation's description comes from the service object.
    Informes::TInforme Informe() const;

    // Cargar, then the preview (from which the user prints or saves a PDF).
    void VistaPrevia(QWidget *padre);

private:
    CMutual &m;
    QString m_codigo;
    QString m_lugarInstalacion;
    QMap<QString, QString> m_valores;
    QStringList m_formularios;
    std::vector<TDescuento> m_descuentos;
    bool m_tieneCBU = false;
};
