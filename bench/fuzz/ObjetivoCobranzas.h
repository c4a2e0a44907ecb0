#pragma once
// What every fuzz target does with an input: it is the bank's or the employer's answer file.
// Once per run: a fresh installation database with a bank and an employer of the processor (the
// employer with two plans), some members and the workstation's settings. Per input: a new
// processor loads the answer and another posts it inside a transaction that is then rolled back.
// The run stops (abort) when an answer the load refused is posted, or the posting refused it but
// still wrote something; crashes and hangs are libFuzzer's.

#include <QString>
#include <cstddef>
#include <cstdint>

void IniciarObjetivo(int *argc, char ***argv, const QString &procesador);
int ProbarRespuesta(const uint8_t *datos, size_t largo);
