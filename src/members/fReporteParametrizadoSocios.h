#pragma once
// "Reporte Parametrizado de Socios" (option 83): the columns to list, the filters (active
// members, one employer, the debt at the end of a month) and "Generar", which asks for the
// workbook and writes it on a worker behind a progress window that can cancel it. The report
// itself is TReporteParametrizadoSocios; the form copies its check boxes into the options.

#include "core/uMutual.h"
#include "members/UReporteParametrizadoSocios.h"
#include "ui/UNewForm.h"

#include <array>
#include <memory>

class QCheckBox;
namespace Ui {
class TfrmReporteParametrizadoSocios;
}

class TfrmReporteParametrizadoSocios : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmReporteParametrizadoSocios(QWidget *padre = nullptr);
    ~TfrmReporteParametrizadoSocios() override;

    // Back to its initial state: every column checked, only active members, no employer, no
    // debt; the employer list read again.
    bool Preparar(const QStringList &argumentos) override;
    // The service object used (the run's one when not set).
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    // What the check boxes say.
    TOpcionesReporteSocios Opciones() const;

public slots:
    void GenerarClick();

private:
    CMutual &Mutual() const;
    void DependenciaClick(bool marcado);
    void DeudaClick(bool marcado);
    // The report on a worker while the progress window shows; false when cancelled.
    bool GenerarConProgreso(const TOpcionesReporteSocios &opciones, const QString &ruta);

    std::unique_ptr<Ui::TfrmReporteParametrizadoSocios> ui;
    std::array<QCheckBox *, kColumnasReporte> m_columnas{};
    CMutual *m_mutual = nullptr;
};
