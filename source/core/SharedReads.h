#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace QuillonGL
{

// Queues a job on another thread and returns what waits for that job to finish (see ReadAhead).
using RunElsewhere = std::function<std::function<void()>(std::function<void()>)>;

// What reading files gave, kept by key while this lives, so each file is read once however often it is
// loaded. A key may be read ahead by a job on another thread; its first load then waits for that job
// instead of reading the file. Used from the main thread only: a job touches nothing but its own slot, and
// waiting for it is what hands the slot over.
template <typename Result> class SharedReads
{
public:
    using Read = std::function<std::shared_ptr<const Result>()>;

    void Ahead(const std::string& key, const RunElsewhere& runElsewhere, Read read)
    {
        if (entries.count(key) != 0)
            return;
        auto slot = std::make_shared<std::shared_ptr<const Result>>();
        Entry& entry = entries[key];
        entry.slot = slot;
        entry.wait = runElsewhere([slot, read = std::move(read)] { *slot = read(); });
    }

    // The shared result for `key`, from `read` here the first time unless it was read ahead. A failed read
    // (null) here is not kept, so the next load tries the file again; one read ahead is kept either way,
    // having been tried once already.
    std::shared_ptr<const Result> Get(const std::string& key, const Read& read)
    {
        const auto found = entries.find(key);
        if (found == entries.end())
        {
            ++readHere;
            std::shared_ptr<const Result> result = read();
            if (result != nullptr)
                entries[key].slot = std::make_shared<std::shared_ptr<const Result>>(result);
            return result;
        }
        Entry& entry = found->second;
        if (entry.wait)
        {
            entry.wait();
            entry.wait = nullptr;
        }
        return *entry.slot;
    }

    // Keys read ahead that no load has asked for yet.
    int Unclaimed() const
    {
        int count = 0;
        for (const auto& [key, entry] : entries)
            count += entry.wait ? 1 : 0;
        return count;
    }

    // Reads made by a load itself because the key was not read ahead.
    int readHere = 0;

private:
    struct Entry
    {
        std::shared_ptr<std::shared_ptr<const Result>> slot;
        // Set until the job reading ahead has been waited for.
        std::function<void()> wait;
    };
    std::map<std::string, Entry> entries;
};

} // namespace QuillonGL
