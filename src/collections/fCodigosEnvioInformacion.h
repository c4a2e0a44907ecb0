#pragma once
// "Códigos para Envío de Información": an employer's active members with their collection code,
// three ad hoc amounts and the approved amount, edited in a grid and saved together.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "ui/UNewForm.h"

#include <array>
#include <vector>

class QComboBox;
class QPushButton;
class QTableWidget;

class TfrmCodigosEnvioInformacion : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmCodigosEnvioInformacion(QWidget *padre = nullptr);
    ~TfrmCodigosEnvioInformacion() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    // What a row holds besides its cells.
    struct TFila
    {
        QString socio;
        QString codigo;
        std::array<Currency, 3> importes;
        Currency aprobado;
        bool cambiada = false;
    };
    const std::vector<TFila> &Filas() const { return m_filas; }
    bool HayCambios() const;

    QComboBox *cbDependencia = nullptr;
    QPushButton *btnBuscar = nullptr;
    QTableWidget *sgSocios = nullptr;
    QPushButton *btnGrabar = nullptr;
    QPushButton *btnCancelar = nullptr;

protected:
    // Salir, the window's close and Escape all come here.
    void reject() override;

private:
    // Edits not saved are dropped only when the user says so.
    bool PuedeDescartar();
    CMutual &Mutual() const;
    void BuscarSocios();
    void CeldaEditada(int fila, int columna);
    void Grabar();
    void Cancelar();
    void MostrarFila(int fila);

    CMutual *m_mutual = nullptr;
    std::vector<TFila> m_filas;
    bool m_llenando = false;
};
