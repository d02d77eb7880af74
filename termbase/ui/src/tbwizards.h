// The import and export wizards as the termbase window's commands.
#pragma once

class CTermBaseView;

// Gives the view's Import Wizard and Export Wizard commands their wizards.
void InstallExchangeWizards(CTermBaseView& view);
