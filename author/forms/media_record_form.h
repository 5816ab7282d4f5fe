// The record-bound part that the figure, movie and sound forms share.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "document/kx_author_doc.h"
#include "document/record_defaults.h"
#include "forms/form_rules.h"
#include "forms/media_form_view.h"

namespace kx {

/// A media form over the record type Record: the record is read through the document's getter
/// (which makes its paths absolute) and stored through its setter, and the sized file, its size,
/// the local box, the image effect and the format fields are edited by one piece of code.
template <class Record>
class CMediaRecordForm : public CMediaFormView {
public:
    /// The document's getter and setter of Record, and the record's sized file and its size.
    struct RecordFields {
        void (CKXAuthorDoc::*get)(int, Record&) const;
        void (CKXAuthorDoc::*set)(int, Record);
        PathField Record::*sizedPath;
        MediaSize Record::*size;
    };

protected:
    template <class... ViewArguments>
    explicit CMediaRecordForm(const RecordFields& fields, ViewArguments&&... arguments)
        : CMediaFormView(std::forward<ViewArguments>(arguments)...), m_fields(fields) {}

    [[nodiscard]] Record GetRecord() const {
        Record record;
        (Doc().*m_fields.get)(RecordIndex(), record);
        return record;
    }
    void StoreRecord(const Record& record) { (Doc().*m_fields.set)(RecordIndex(), record); }
    /// Reads the record, lets change edit it and stores it back.
    template <class Change>
    void EditRecord(Change change) {
        Record record = GetRecord();
        change(record);
        StoreRecord(record);
    }

    [[nodiscard]] std::string SizedFilePath() const override { return (GetRecord().*m_fields.sizedPath).str(); }
    [[nodiscard]] MediaSize GetSizeFields() const override { return GetRecord().*m_fields.size; }
    void StoreSizeFields(const MediaSize& size) override {
        EditRecord([&](Record& record) { record.*m_fields.size = size; });
    }
    void StoreSizedFilePath(const std::string& path) override {
        EditRecord([&](Record& record) { record.*m_fields.sizedPath = path; });
    }
    void StoreFileIsLocal(std::int32_t local) override {
        EditRecord([&](Record& record) { record.FileIsLocal = local; });
    }
    bool StoreImageEffect() override {
        if constexpr (requires(Record& record) { record.ImageEffect; }) {
            EditRecord([&](Record& record) { record.ImageEffect = CurrentNewRecordStyle(App()).ImageEffect; });
            return true;
        } else {
            return false;
        }
    }
    bool StoreFormatChange(FormatChange change) override {
        Record record = GetRecord();
        if (!ApplyFormatChange(change, App(), {nullptr, &record.Align, &record.LineBreakAfter})) return false;
        StoreRecord(record);
        return true;
    }

private:
    RecordFields m_fields;
};

}  // namespace kx
