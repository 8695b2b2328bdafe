/*
** vcl/DBGrids.h: the data-aware grid.
**
** The grid shows every row of its data set, one column per entry of Columns, or, while no
** column was added, one column per field (title: the field's display label; numbers aligned
** right). Its current row is the data set's current row; its selected column is SelectedIndex.
** The user moves with the arrow keys (Down past the last row appends a row in an editable
** grid), Tab (with dgTabs), Home and End, or clicks a cell; a title click raises OnTitleClick
** (with dgTitleClick).
**
** In an editable grid (dgEditing, not ReadOnly) typing into a cell of a column that is not
** read-only puts the data set into edit and edits the cell; the text goes into the field when
** the user presses Enter, moves to another cell or row, or leaves the grid, and when the record
** is updated before a post; Esc drops the cell's text (and a second Esc cancels the row).
** The cell editor is part of the grid: while editing, the grid keeps the focus. It takes no more
** characters than a text field holds (its Size); a character more is refused with the default
** beep, as the edit control refuses it.
**
** Titles are drawn as their Title.Alignment says, cells as their column's Alignment.
*/
#ifndef TAVRO_VCL_DBGRIDS_H
#define TAVRO_VCL_DBGRIDS_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/DB.h"
#include "vcl/Controls.h"

class TCustomDBGrid;

struct TColumnTitle {
    std::string Caption;
    TAlignment Alignment = taLeftJustify;
};

class TColumn {
public:
    explicit TColumn(TCustomDBGrid* grid) : FGrid(grid) {}
    std::string FieldName;
    TColumnTitle Title;
    // The alignment set, else the field's: numbers to the right, the rest to the left.
    TAlignment Alignment() const { return FAlignmentSet ? FAlignment : DefaultAlignment(); }
    void SetAlignment(TAlignment value) {
        FAlignment = value;
        FAlignmentSet = true;
    }
    TAlignment DefaultAlignment() const;
    int Width = 64;
    bool Visible = true;
    bool ReadOnly = false;
    TColor Color = clWindow;
    // The field of FieldName in the grid's data set, or nullptr.
    TField* Field() const;
    int Index() const;
    TCustomDBGrid* Grid() const { return FGrid; }

private:
    TCustomDBGrid* FGrid;
    TAlignment FAlignment = taLeftJustify;
    bool FAlignmentSet = false;
};

enum TDBGridColumnsState { csDefault, csCustomized };

class TDBGridColumns {
public:
    explicit TDBGridColumns(TCustomDBGrid* grid) : FGrid(grid) {}
    // Adds a column; the first one added makes the columns the grid's own (csCustomized).
    TColumn* Add();
    int Count() const { return (int)FItems.size(); }
    TColumn* Items(int index) const { return FItems.at(index).get(); }
    TColumn* operator[](int index) const { return Items(index); }
    void Clear();
    TDBGridColumnsState State() const { return FState; }
    // Builds one column per field of the data set, unless the columns are customized.
    void RebuildDefault();

private:
    TCustomDBGrid* FGrid;
    std::vector<std::unique_ptr<TColumn>> FItems;
    TDBGridColumnsState FState = csDefault;
    friend class TColumn;
};

enum TDBGridOption : unsigned {
    dgEditing = 1,
    dgAlwaysShowEditor = 2,
    dgTitles = 4,
    dgIndicator = 8,
    dgColumnResize = 16,
    dgColLines = 32,
    dgRowLines = 64,
    dgTabs = 128,
    dgRowSelect = 256,
    dgAlwaysShowSelection = 512,
    dgConfirmDelete = 1024,
    dgCancelOnExit = 2048,
    dgMultiSelect = 4096,
    dgTitleClick = 8192,
    dgTitleHotTrack = 16384
};
using TDBGridOptions = unsigned;

using TDBGridClickEvent = std::function<void(TColumn* Column)>;

class TCustomDBGrid : public TCustomControl {
public:
    VCL_CLASS(TCustomDBGrid, TCustomControl)
    explicit TCustomDBGrid(TComponent* AOwner);
    ~TCustomDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TDBGridColumns* Columns() const { return &FColumns; }
    TDBGridOptions Options = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                             dgConfirmDelete | dgCancelOnExit;
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);

    int SelectedIndex() const { return FSelected; }
    // Selects that column (the next visible one when it is hidden); the cell being edited
    // goes into its field first.
    void SetSelectedIndex(int index);
    TField* SelectedField() const;
    int FieldCount() const { return FColumns.Count(); }
    bool EditorMode() const { return FEditing; }

    TDBGridClickEvent OnTitleClick;
    TDBGridClickEvent OnCellClick;
    TNotifyEvent OnColEnter;

    // ---- for the grid's data link ----
    void LinkActive_();
    void LinkDataChanged_();
    void LinkUpdateData_();

protected:
    std::string Kind() const override { return "grid"; }
    bool Query(ws_query& q) override;
    bool Action(ws_action& a) override;
    bool TakesFocusOnClick() const override { return true; }
    int GetDlgCode() const override;
    void CMExit() override;
    void DefaultKeyDown(WORD& key, TShiftState shift) override;
    void DefaultChar(char32_t key) override;
    void Paint() override;
    virtual void TitleClick(TColumn* column);
    virtual void CellClick(TColumn* column);

private:
    class TGridDataLink;
    TDataSet* DataSet() const;
    bool CanEditColumn(int index) const;
    // The characters the cell editor takes for the selected column's field; 0: no limit.
    int EditLimit() const;
    void WriteCell();  // the editor's text into the field
    void EndEdit();
    std::vector<int> VisibleColumns() const;
    // Where the grid draws: rows and columns scrolled so that the current cell shows, and the
    // scroll bars where they do not all fit.
    struct Sight {
        TRect data;  // the cells' area, below the titles, right of the indicator
        int rowHeight = 0, titleHeight = 0, indicator = 0;
        int top = 0, left = 0;  // the first row and the first visible column drawn
        int rows = 0;           // rows that fit
        bool vertical = false, horizontal = false;
    };
    Sight MakeSight() const;
    mutable int FTopRow = 0;
    mutable int FLeftCol = 0;
    mutable TDBGridColumns FColumns{this};
    std::unique_ptr<TGridDataLink> FDataLink;
    bool FReadOnly = false;
    int FSelected = 0;
    bool FEditing = false;
    std::string FEditText;
};

class TDBGrid : public TCustomDBGrid {
public:
    VCL_CLASS(TDBGrid, TCustomDBGrid)
    explicit TDBGrid(TComponent* AOwner) : TCustomDBGrid(AOwner) {}
};

#endif  // TAVRO_VCL_DBGRIDS_H
