#pragma once
// The period field every screen uses: a month of account typed as "mm/yyyy" in a masked field,
// with up/down arrows (and the arrow keys) that move it a month at a time. It keeps the last
// period it accepted; what the user types is read when the editing ends (Enter, leaving the
// field). A valid month different from the accepted one is accepted and announced with the
// previous one, so that the screen may refuse it and put the previous one back; a text that is
// not a month is announced with the reason and left for the screen to deal with.

#include <QAbstractSpinBox>
#include <QString>

// The Qt input mask of one of the system's edit masks: "<mask>;<keep literals>;<blank>", where
// 0 is a required digit, 9 an optional one, L/l a required/optional letter, A/a a required/
// optional letter or digit, and a leading "!" only trims blanks. The blank character is kept.
QString MascaraEntrada(const QString &mascara);

class TEditPeriodo : public QAbstractSpinBox
{
    Q_OBJECT
public:
    // mascara: the system's edit mask ("!09/0000;1; ", "!99/0000;1;-"); empty: two digits,
    // a bar and four digits, all required, blanks shown as spaces.
    explicit TEditPeriodo(QWidget *padre = nullptr, const QString &mascara = QString());

    void AsignarMascara(const QString &mascara);

    // The text as shown, "mm/yyyy" (spaces where nothing is typed).
    QString Texto() const;
    // The accepted period, "yyyymm"; empty when none.
    QString Periodo() const { return m_periodo; }
    // Accepts and shows a period ("yyyymm"; empty clears the field), without announcing it.
    void AsignarPeriodo(const QString &periodo);
    // Puts the text in the field as if typed; Confirmar reads it.
    void AsignarTexto(const QString &mesAnio);
    // Shows the accepted period again.
    void Restaurar();

    void stepBy(int pasos) override;

public slots:
    // Reads the text: see the class comment.
    void Confirmar();

signals:
    void PeriodoCambiado(const QString &nuevo, const QString &anterior);
    void PeriodoInvalido(const QString &texto, const QString &motivo);

protected:
    StepEnabled stepEnabled() const override;

private:
    QString m_periodo;
    QChar m_blanco = QLatin1Char(' ');
    bool m_confirmando = false; // a message shown while confirming takes the focus away
};
