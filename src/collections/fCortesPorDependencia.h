#pragma once
// "Cortes por Dependencia": the month-end marks of one employer for a period. The check box of
// the send closing does it (or undoes it); the one of the collection closing runs the closing
// (or its undo) on a worker behind its progress window. The check marks only show what is
// stored: they never start anything by themselves, only a press of the user does.

#include "core/uMutual.h"
#include "ui/UNewForm.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TEditPeriodo;
class TfrmProgresoCierreCobranza;
struct TSocioCierre;

ORBELIA_EXCEPCION(EfrmCortesPorDependenciaError, Exception);

class TfrmCortesPorDependencia : public TNewForm
{
    Q_OBJECT
public:
    static const QString Titulo; // "Cortes por Dependencia"

    explicit TfrmCortesPorDependencia(QWidget *padre = nullptr);
    ~TfrmCortesPorDependencia() override;

    bool Preparar(const QStringList &argumentos) override;
    // The service object used (the run's one when not set).
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    // "Today" for the opening period (the system's date when not set).
    void AsignarHoy(const QDate &hoy) { m_hoy = hoy; }

    QString Dependencia() const { return m_dependencia; }
    QString Periodo() const;
    bool PeriodoValido() const { return m_periodoValido; }
    bool EnvioPendiente() const { return m_envioPendiente; }
    bool CierrePendiente() const { return m_cierrePendiente; }

public slots:
    void CheckEnvioExecute();
    void CheckCierreExecute();

private:
    CMutual &Mutual() const;
    void ElegirDependencia(int indice);
    void PeriodoCambiado(const QString &nuevo, const QString &anterior);
    // Shows the period and checks it; refreshes when it is open.
    void ValidarPeriodo();
    void Refrescar();
    void ActualizarAcciones();
    void CerrarCobranza();
    void DeshacerCierreCobranza();
    // A member-list dialog on this thread; true when the user chose to continue.
    bool MostrarSocios(const QList<TSocioCierre> &socios, bool conContinuar, const QString &titulo,
                       const QString &superior, const QString &inferior);

    TEditPeriodo *txtPeriodo;
    QComboBox *cbDependencia;
    QTreeWidget *lvDependencias;
    QLineEdit *txtFechaCorte;
    QLineEdit *txtFechaEnvio;
    QLineEdit *txtFechaCierre;
    QCheckBox *chEnvio;
    QCheckBox *chCierre;
    QPushButton *btnSalir;

    CMutual *m_mutual = nullptr;
    QDate m_hoy;
    QString m_dependencia;
    bool m_periodoValido = false;
    bool m_envioPendiente = false;
    bool m_cierrePendiente = false;
    bool m_ejecutando = false; // a press is being answered
};
