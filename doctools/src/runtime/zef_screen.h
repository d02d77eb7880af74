// The screen's size in twips, the units the forms and clients use.
#pragma once

void ZefScreenSize(double& width, double& height);
