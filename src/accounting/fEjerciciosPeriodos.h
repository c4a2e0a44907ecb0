#pragma once
// "Ejercicios y Periodos": the accounting calendar. The fiscal years and the periods of the
// selected one are edited in memory through TEdicionEjercicios and written, all at once, by
// "Grabar". The form copies the dialogs' values into the unit and shows its rows.

#include "accounting/UEdicionEjercicios.h"
#include "ui/UNewForm.h"

#include <functional>
#include <memory>

class QTreeWidgetItem;
class TfrmAMEjercicio;
class TfrmPeriodo;
namespace Ui {
class TfrmEjerciciosPeriodos;
}

class TfrmEjerciciosPeriodos : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmEjerciciosPeriodos(QWidget *padre = nullptr);
    ~TfrmEjerciciosPeriodos() override;

    bool Preparar(const QStringList &argumentos) override;
    // The service object used (the run's one when not set).
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    const TEdicionEjercicios *Edicion() const { return m_edicion.get(); }

public slots:
    void AgregarEjercicioClick();
    void QuitarEjercicioClick();
    void AgregarPeriodoClick();
    void QuitarPeriodoClick();
    void GrabarClick();

private:
    CMutual &Mutual() const;
    void LlenarEjercicios();
    void LlenarPeriodos();
    void EjercicioElegido();
    void ModificarEjercicio(QTreeWidgetItem *item);
    void ModificarPeriodo(QTreeWidgetItem *item);
    // Runs an edit of the unit: a refusal is shown with the screen's caption, a failure as
    // "<queNoSePudo>. <reason>". True when it was done.
    bool Intentar(const QString &queNoSePudo, const std::function<void()> &edicion);
    int IndiceEjercicio() const;
    int IndicePeriodo() const;
    void ActualizarBotones();

    std::unique_ptr<Ui::TfrmEjerciciosPeriodos> ui;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TEdicionEjercicios> m_edicion;
    TfrmAMEjercicio *m_dlgEjercicio;
    TfrmPeriodo *m_dlgPeriodo;
    bool m_llenando = false; // the lists are being filled: their signals are not the user's
};
