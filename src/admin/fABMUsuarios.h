/*
 * Declares the users window on TfrmBaseAdmin: the edition object it works through, the controls it
 * fills from that object, and the slots its buttons and lists call. Preparar must run before any
 * slot does anything.
 */
#pragma once
// Users: their name, short name, level and approval bonus, the employers each one works with,
// and "Borrar contraseña", which makes the user set a new password at his next login.

#include "admin/UEdicionAdmin.h"
#include "admin/fBaseAdmin.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class TfrmABMUsuarios : public TfrmBaseAdmin
{
    Q_OBJECT
public:
    explicit TfrmABMUsuarios(QWidget *padre = nullptr);
    ~TfrmABMUsuarios() override;
    bool Preparar(const QStringList &argumentos) override;
    // Non-owning: the window owns the edition, and the pointer is null before Preparar.
    TEdicionUsuarios *Edicion() const { return m_edicion.get(); }

public slots:
    void NuevoClick();
    void GrabarClick();
    void CancelarClick();
    void AsignarClick();
    void QuitarClick();
    void BorrarPasswordClick();

private:
    TDatosUsuario Campos() const;
    void Mostrar(const TDatosUsuario &d);
    // Takes the read as a callable, so every read shares one error handling and the dependency
    // redraw that follows.
    void MostrarLeido(const std::function<TDatosUsuario()> &leer);
    void LlenarLista();
    void LlenarDependencias();
    void SeleccionCambiada();
    void ActualizarAcciones();

    // Created anew by each Preparar.
    std::unique_ptr<TEdicionUsuarios> m_edicion;
    QTreeWidget *m_lista = nullptr;
    QLabel *m_nuevo = nullptr;
    QTabWidget *m_paginas = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_nombre = nullptr;
    QLineEdit *m_nombreCorto = nullptr;
    QLineEdit *m_nivel = nullptr;
    QLineEdit *m_plus = nullptr;
    QPushButton *m_btnBorrarPassword = nullptr;
    QTreeWidget *m_noAsignadas = nullptr;
    QTreeWidget *m_asignadas = nullptr;
    QPushButton *m_btnAsignar = nullptr;
    QPushButton *m_btnQuitar = nullptr;
    QPushButton *m_btnNuevo = nullptr;
    QPushButton *m_btnEliminar = nullptr;
    QPushButton *m_btnGrabar = nullptr;
    QPushButton *m_btnCancelar = nullptr;
};
