#pragma once
// For tests of an engine walk a window runs as a job: the same work run here
// (no job) or as a window runs it, on a thread and a shop connection of its
// own, handed the job.

#include "db/BackgroundJob.h"

#include <functional>

inline void runMaybeAsJob(bool asJob, const std::function<void(BackgroundJob *)> &work)
{
    if (!asJob) {
        work(nullptr);
        return;
    }
    BackgroundJob job;
    job.run([&](BackgroundJob &j) { work(&j); });
}
