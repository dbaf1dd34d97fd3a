unit XDemoGrid;

{ A frame with a string grid and a caption bar, laid out by XDemoGrid.dfm. }

interface

uses
  Windows, Messages, SysUtils, Classes, Controls, Forms, Grids, ExtCtrls, StdCtrls;

type
  TXDemoGrid = class(TFrame)
    PanTitle: TPanel;
    Grid: TStringGrid;
  private
    function GetTitle: string;
    procedure SetTitle(const AValue: string);
  public
    constructor Create(AOwner: TComponent); override;
  published
    property Title: string read GetTitle write SetTitle;
  end;

implementation

{$R *.dfm}

constructor TXDemoGrid.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  Grid.Cells[0, 0] := 'Item';
  Grid.Cells[1, 0] := 'Valor';
end;

function TXDemoGrid.GetTitle: string;
begin
  Result := PanTitle.Caption;
end;

procedure TXDemoGrid.SetTitle(const AValue: string);
begin
  PanTitle.Caption := AValue;
end;

end.
