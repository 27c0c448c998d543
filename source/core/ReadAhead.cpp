/*
 * Ties a picture cache and a model parse cache to one pool of worker threads. Each named file
 * becomes a pool job, and the load that needs it blocks on that job's ticket.
 */
#include "core/ReadAhead.h"

namespace QuillonGL
{

ReadAhead::ReadAhead(unsigned threads)
    : workers(threads), runElsewhere(
                            [this](std::function<void()> job) -> std::function<void()>
                            {
                                const size_t ticket = workers.Add(std::move(job));
                                // The waiter captures only the ticket; calling it blocks until
                                // that job has run.
                                return [this, ticket] { workers.Wait(ticket); };
                            })
{
}

void ReadAhead::Picture(const std::string& path, int channels)
{
    pictures.DecodeAhead(path, channels, runElsewhere);
}

void ReadAhead::ModelFile(const std::string& path)
{
    models.ParseAhead(path, runElsewhere);
}

int ReadAhead::ReadByLoads() const
{
    return pictures.DecodedHere() + models.ParsedHere();
}

int ReadAhead::Unclaimed() const
{
    return pictures.Unclaimed() + models.Unclaimed();
}

} // namespace QuillonGL
