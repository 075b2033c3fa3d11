#pragma once

#include <QtGlobal>

#include <cups/cups.h>

struct CupsLibrary;

// Cancels a job of ours that the exchange gave up on, on a connection of its
// own, so that it does not wait a quarter of an hour for its page: known by
// its number, or else (jobId 0) found among our jobs on dest that wait for a
// document and were made since startedAt, in seconds since the epoch. Takes
// little time, and less when the program is closing.
void cancelAbandonedJob(const CupsLibrary &cups, cups_dest_t *dest, int jobId, qint64 startedAt,
                        bool programClosing);
