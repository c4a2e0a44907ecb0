#pragma once
// Profiles and the options each one opens: the options of every category of the main window
// move between "No accede a" and "Accede a" and are written with the profile on "Grabar".

#include "admin/UEdicionAdmin.h"
#include "admin/fBaseAdmin.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmABMPerfilesAccesos : public TfrmBaseAdmin
{
    Q_OBJECT
public:
    explicit TfrmABMPerfilesAccesos(QWidget *padre = nullptr);
    ~TfrmABMPerfilesAccesos() override;
    bool Preparar(const QStringList &argumentos) override;
    TEdicionPerfiles *Edicion() const { return m_edicion.get(); }

public slots:
    void NuevoClick();
    void GrabarClick();
    void CancelarClick();
    void AsignarClick();
    void QuitarClick();

private:
    TDatosPerfil Campos() const;
    void Mostrar(const TDatosPerfil &d);
    void MostrarLeido(const std::function<TDatosPerfil()> &leer);
    void LlenarLista();
    void LlenarOpciones();
    void SeleccionCambiada();
    void ActualizarAcciones();

    std::unique_ptr<TEdicionPerfiles> m_edicion;
    QTreeWidget *m_lista = nullptr;
    QLabel *m_nuevo = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_descripcion = nullptr;
    QTreeWidget *m_noAccede = nullptr;
    QTreeWidget *m_accede = nullptr;
    QPushButton *m_btnAsignar = nullptr;
    QPushButton *m_btnQuitar = nullptr;
    QPushButton *m_btnNuevo = nullptr;
    QPushButton *m_btnEliminar = nullptr;
    QPushButton *m_btnGrabar = nullptr;
    QPushButton *m_btnCancelar = nullptr;
};
