#pragma once
// The two-list assignment forms: a chooser at the top, the unassigned and the assigned items,
// ">>" and "<<" between them, and "Grabar" writing every pending change at once. The shared
// form draws the lists from a TDosListas and moves items; each form adds its chooser and, for
// the means per screen, the editors of the selected assignment.

#include "tables/UAsignacionDosListas.h"
#include "tables/fBaseTablas.h"

#include <memory>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

class TfrmDosListas : public TfrmBaseTablas
{
    Q_OBJECT
public:
    // mensajes: what could not be done in each pass of "Grabar" (deletions, then the rest).
    TfrmDosListas(const QString &caption, const QString &textoLibres, const QString &textoAsignados,
                  QStringList mensajes, QWidget *padre = nullptr);

public slots:
    void AsignarClick();
    void QuitarClick();
    void GrabarClick();
    void CancelarClick();

protected:
    virtual TDosListas *Listas() = 0;
    virtual void GrabarListas() = 0;
    // Reads the chooser's lists again (every pending change is dropped).
    virtual void Recargar() = 0;
    virtual bool PuedeGrabar() const;
    // The assigned item selected changes (-1: none).
    virtual void AsignadoElegido(int) {}
    // Before the assigned item selected is left or the lists saved.
    virtual void GuardarEditores() {}
    void LlenarListas();
    int Asignado() const;
    void ActualizarAcciones();

    QVBoxLayout *m_arriba = nullptr; // where the chooser goes
    QVBoxLayout *m_abajo = nullptr;  // where the editors go
    QTreeWidget *m_libres = nullptr;
    QTreeWidget *m_asignados = nullptr;
    bool m_llenando = false;

private:
    void SeleccionAsignadoCambiada();

    QStringList m_mensajes;
    QPushButton *m_btnAsignar = nullptr;
    QPushButton *m_btnQuitar = nullptr;
    QPushButton *m_btnGrabar = nullptr;
    int m_asignadoActual = -1;
};

class TfrmFormasCobroPagoPorOpcion : public TfrmDosListas
{
    Q_OBJECT
public:
    explicit TfrmFormasCobroPagoPorOpcion(QWidget *padre = nullptr);
    ~TfrmFormasCobroPagoPorOpcion() override;
    bool Preparar(const QStringList &argumentos) override;

protected:
    TDosListas *Listas() override;
    void GrabarListas() override;
    void Recargar() override;
    bool PuedeGrabar() const override;
    void AsignadoElegido(int indice) override;
    void GuardarEditores() override;

private:
    TDatosFormaOpcion Editores() const;
    void MostrarEditores(const TDatosFormaOpcion &d);
    // Stores the editors into the selected means; a rejected limit is told and undone.
    void Guardar();

    std::unique_ptr<TEdicionFormasPorOpcion> m_edicion;
    QComboBox *m_opcion = nullptr;
    QComboBox *m_signo = nullptr;
    QLineEdit *m_tope = nullptr;
    QComboBox *m_control = nullptr;
    QLineEdit *m_leyenda = nullptr;
};

class TfrmABMDependenciasPorLugarInstalacion : public TfrmDosListas
{
    Q_OBJECT
public:
    explicit TfrmABMDependenciasPorLugarInstalacion(QWidget *padre = nullptr);
    ~TfrmABMDependenciasPorLugarInstalacion() override;
    bool Preparar(const QStringList &argumentos) override;

protected:
    TDosListas *Listas() override;
    void GrabarListas() override;
    void Recargar() override;

private:
    void ElegirLugar(const QString &lugar);

    std::unique_ptr<TEdicionDependenciasPorLugar> m_edicion;
    QComboBox *m_lugar = nullptr;
};
