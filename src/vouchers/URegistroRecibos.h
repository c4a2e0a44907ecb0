#pragma once
// The settling screen joins the main window: its seven options with their parameters.
void RegistrarRecibos();
