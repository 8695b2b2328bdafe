/*
** DataSource: TDataSource, which passes a data set's events to its data links, and TDataLink,
** the base of what a data-aware control holds, with the window of rows a grid shows.
*/
#include "db/DB.h"

#include <algorithm>

#include "rtl/ScopeExit.h"

// ---- TDataSource ------------------------------------------------------------------------------

TDataSource::~TDataSource() {
    for (TDataLink* link : std::vector<TDataLink*>(FDataLinks)) link->DataSourceGone_();
    FDataLinks.clear();
    if (FDataSet) FDataSet->RemoveDataSource_(this);
}

void TDataSource::SetDataSet(TDataSet* value) {
    if (FDataSet == value) return;
    if (FDataSet) FDataSet->RemoveDataSource_(this);
    FDataSet = value;
    if (FDataSet) FDataSet->AddDataSource_(this);
    UpdateState();
    if (FState != dsInactive) NotifyDataLinks(deLayoutChange, nullptr, 0);
}

void TDataSource::DataSetGone_() {
    FDataSet = nullptr;
    UpdateState();
}

void TDataSource::SetEnabled(bool value) {
    FEnabled = value;
    UpdateState();
}

void TDataSource::Edit() {
    if (FAutoEdit && FDataSet && FState == dsBrowse) FDataSet->Edit();
}

void TDataSource::UpdateState() { SetState(FEnabled && FDataSet ? FDataSet->State() : dsInactive); }

void TDataSource::SetState(TDataSetState value) {
    if (FState == value) return;
    const TDataSetState prior = FState;
    FState = value;
    NotifyDataLinks(deUpdateState, nullptr, 0);
    if (OnStateChange) OnStateChange(this);
    if (prior == dsInactive && OnDataChange) OnDataChange(this, nullptr);
}

void TDataSource::NotifyDataLinks(TDataEvent event, TField* field, int info) {
    for (TDataLink* link : std::vector<TDataLink*>(FDataLinks)) {
        // A link freed by an earlier link's handler is skipped.
        if (std::find(FDataLinks.begin(), FDataLinks.end(), link) == FDataLinks.end()) continue;
        link->DataEvent_(event, field, info);
    }
}

void TDataSource::DataEvent_(TDataEvent event, TField* field, int info) {
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (FState == dsInactive) return;
    NotifyDataLinks(event, field, info);
    switch (event) {
        case deFieldChange:
            if (OnDataChange) OnDataChange(this, field);
            break;
        case deRecordChange:
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
            if (OnDataChange) OnDataChange(this, nullptr);
            break;
        case deUpdateRecord:
            if (OnUpdateData) OnUpdateData(this);
            break;
        default: break;
    }
}

void TDataSource::AddDataLink_(TDataLink* link) {
    if (std::find(FDataLinks.begin(), FDataLinks.end(), link) == FDataLinks.end()) FDataLinks.push_back(link);
}

void TDataSource::RemoveDataLink_(TDataLink* link) {
    FDataLinks.erase(std::remove(FDataLinks.begin(), FDataLinks.end(), link), FDataLinks.end());
}

// ---- TDataLink --------------------------------------------------------------------------------

TDataLink::~TDataLink() {
    if (FDataSource) FDataSource->RemoveDataLink_(this);
}

void TDataLink::SetDataSource(TDataSource* value) {
    if (FDataSource == value) return;
    if (FDataSource) FDataSource->RemoveDataLink_(this);
    FDataSource = value;
    if (FDataSource) FDataSource->AddDataLink_(this);
    UpdateState();
}

void TDataLink::DataSourceGone_() {
    FDataSource = nullptr;
    UpdateState();
}

TDataSet* TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

void TDataLink::SetReadOnly(bool value) {
    if (FReadOnly == value) return;
    FReadOnly = value;
    UpdateState();
}

void TDataLink::UpdateState() {
    SetActive(FDataSource && FDataSource->State() != dsInactive);
    SetEditing(FDataSource && (FDataSource->State() == dsEdit || FDataSource->State() == dsInsert) && !FReadOnly);
}

void TDataLink::SetActive(bool value) {
    if (FActive == value) return;
    FActive = value;
    FFirstRecord = 0;
    ActiveChanged();
}

void TDataLink::SetEditing(bool value) {
    if (FEditing == value) return;
    FEditing = value;
    EditingChanged();
}

bool TDataLink::Edit() {
    if (!FReadOnly && FDataSource) FDataSource->Edit();
    return FEditing;
}

void TDataLink::UpdateRecord() {
    FUpdating = true;
    const ScopeExit done([this] { FUpdating = false; });
    UpdateData();
}

void TDataLink::DataEvent_(TDataEvent event, TField* field, int info) {
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (!FActive) return;
    switch (event) {
        case deFieldChange:
        case deRecordChange:
            if (!FUpdating) RecordChanged(field);
            break;
        case deDataSetChange:
            AdjustWindow();
            DataSetChanged();
            break;
        case deDataSetScroll:
            AdjustWindow();
            DataSetScrolled(info);
            break;
        case deLayoutChange:
            AdjustWindow();
            LayoutChanged();
            break;
        case deUpdateRecord: UpdateRecord(); break;
        case deCheckBrowseMode: CheckBrowseMode(); break;
        default: break;
    }
}

// ---- the window of rows -----------------------------------------------------------------------

void TDataLink::SetBufferCount(int value) {
    FBufferCount = std::max(1, value);
    AdjustWindow();
}

int TDataLink::AdjustWindow() const {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) {
        FFirstRecord = 0;
        return 0;
    }
    const int rows = ds->RowCount_();
    const int cur = ds->CurrentIndex_();
    if (cur < FFirstRecord) FFirstRecord = std::max(cur, 0);
    if (cur >= FFirstRecord + FBufferCount) FFirstRecord = cur - FBufferCount + 1;
    // Keep the window full when rows were removed at its end.
    if (FFirstRecord + FBufferCount > rows) FFirstRecord = std::max(0, rows - FBufferCount);
    if (cur >= 0 && cur < FFirstRecord) FFirstRecord = cur;
    return FFirstRecord;
}

int TDataLink::RecordCount() const {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return 0;
    const int first = AdjustWindow();
    return std::min(FBufferCount, ds->RowCount_() - first);
}

int TDataLink::ActiveRecord() const {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ds->CurrentIndex_() < 0) return 0;
    return ds->CurrentIndex_() - AdjustWindow();
}

void TDataLink::SetActiveRecord(int value) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return;
    const int index = AdjustWindow() + value;
    ds->SetDisplayRecord_(index == ds->CurrentIndex_() ? -1 : index);
}
