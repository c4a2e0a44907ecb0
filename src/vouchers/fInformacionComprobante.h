#pragma once
// "Información del Comprobante": everything stored about one voucher, read by
// TServicioImpresionComprobantes::Informacion. TMostrarInformacionComprobante shows it modally.

#include "core/uMutual.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
struct TInformacionComprobante;

class TfrmInformacionComprobante : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInformacionComprobante(QWidget *padre = nullptr);
    void Mostrar(const TInformacionComprobante &info);

private:
    QList<QLabel *> m_valores;
    QPlainTextEdit *memDetalles;
};

class TMostrarInformacionComprobante
{
public:
    explicit TMostrarInformacionComprobante(CMutual &mutual) : m(mutual) {}
    // Shows the voucher and returns when the dialog is closed; a voucher that cannot be read
    // is reported instead.
    void Mostrar(const QString &idComprobante, QWidget *padre = nullptr);

private:
    CMutual &m;
};
