#pragma once
// Makes the balance enquiries available to the main window: the screen "Saldo de Cuentas
// Corrientes" for options 12 (members), 25 (collections), 37 (treasury) and 29 (suppliers),
// each with the name of its controller as argument, and the four controllers in the factory.

// Called once at start-up, before any category is created.
void RegistrarSaldos();
