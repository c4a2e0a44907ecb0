#pragma once
// "Ordenes de Cobranza": the monthly collection order of one employer's members. The rules
// propose the lines (Generar), the user filters them to one employer and one channel and sends
// them (Grabar), which records the order and writes the channel's file. The rules of the screen
// live in TOrdenCobranza; both long steps run on workers behind the progress dialog.

#include "collections/UOrdenCobranza.h"
#include "ui/UNewForm.h"

#include <memory>

namespace Ui {
class TfrmOrdCobranza;
}
class QTreeWidgetItem;

class TfrmOrdCobranza : public TNewForm
{
    Q_OBJECT
public:
    static const QString Titulo; // "Ordenes de Cobranza"

    explicit TfrmOrdCobranza(QWidget *padre = nullptr);
    ~TfrmOrdCobranza() override;

    bool Preparar(const QStringList &argumentos) override;
    // The service object used (the run's one when not set).
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    TOrdenCobranza *Orden() const { return m_orden.get(); }

public slots:
    void GenerarExecute();
    void FiltrarExecute();
    void GrabarExecute();

protected:
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    CMutual &Mutual() const;
    void Fallo(const QString &queNoSePudo, const std::exception &e);
    void PeriodoCambiado(const QString &nuevo, const QString &anterior);
    void FechaIngresada();
    void CargarListas(bool todas);
    void LlenarDependencias();
    void LlenarOrdenesGeneradas();
    void LlenarLineas();
    void LimpiarLineas();
    void DependenciaDobleClick(QTreeWidgetItem *item);
    void MenuOrdenGenerada(const QPoint &donde);
    void MenuLineas(const QPoint &donde);
    QList<int> Seleccion(const class QTreeWidget *lv) const;
    void ActualizarAcciones();

    std::unique_ptr<Ui::TfrmOrdCobranza> ui;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TOrdenCobranza> m_orden;
    QString m_textoFecha; // the order date as last accepted
    bool m_llenando = false;
};
