// The most memory this process has held resident so far.
#pragma once

// The most memory this process has held resident so far (its high-water mark), in MiB; 0 where
// the system does not tell.
double PeakResidentMiB();
