object XDemoGrid: TXDemoGrid
  Left = 0
  Top = 0
  Width = 320
  Height = 200
  TabOrder = 0
  object PanTitle: TPanel
    Left = 0
    Top = 0
    Width = 320
    Height = 24
    Align = alTop
    Caption = 'Lista'
    TabOrder = 0
  end
  object Grid: TStringGrid
    Left = 0
    Top = 24
    Width = 320
    Height = 176
    Align = alClient
    ColCount = 2
    FixedCols = 0
    RowCount = 2
    TabOrder = 1
  end
end
