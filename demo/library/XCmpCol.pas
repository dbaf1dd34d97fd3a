unit XCmpCol;

{ Collects the QRL components dropped on a form, so that one call can apply
  settings to all of them. }

interface

uses
  Windows, Messages, SysUtils, Classes, Controls;

type
  TXCmpCollector = class(TComponent)
  private
    FItems: TList;
    function GetCount: Integer;
    function GetItem(Index: Integer): TComponent;
  public
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
    procedure Collect(AOwner: TComponent);
    property Count: Integer read GetCount;
    property Items[Index: Integer]: TComponent read GetItem; default;
  end;

implementation

constructor TXCmpCollector.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  FItems := TList.Create;
end;

destructor TXCmpCollector.Destroy;
begin
  FItems.Free;
  inherited Destroy;
end;

procedure TXCmpCollector.Collect(AOwner: TComponent);
var
  I: Integer;
begin
  FItems.Clear;
  if AOwner = nil then
    Exit;
  for I := 0 to AOwner.ComponentCount - 1 do
    if Copy(AOwner.Components[I].ClassName, 1, 2) = 'TX' then
      FItems.Add(AOwner.Components[I]);
end;

function TXCmpCollector.GetCount: Integer;
begin
  Result := FItems.Count;
end;

function TXCmpCollector.GetItem(Index: Integer): TComponent;
begin
  Result := TComponent(FItems[Index]);
end;

end.
